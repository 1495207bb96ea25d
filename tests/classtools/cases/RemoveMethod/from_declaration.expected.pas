unit FromDeclaration;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  private
    FCount: Integer;
  public
    procedure Step;
  end;

implementation

{ TCounter }

procedure TCounter.Step;
begin
  Inc(FCount);
end;

end.
