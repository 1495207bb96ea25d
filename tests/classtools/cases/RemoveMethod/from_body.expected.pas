unit FromBody;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  private
    FCount: Integer;
  public
    procedure Reset;
  end;

implementation

procedure TCounter.Reset;
begin
  FCount := 0;
end;

end.
