unit FromBody;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  private
    FCount: Integer;
  public
    procedure Reset;
    procedure Step;
  end;

implementation

procedure TCounter.Reset;
begin
  FCount := 0;
end;

{ one step }
procedure TCounter.Step;
begin
  Inc(FCount);{@}
end;

end.
