unit SharedLine;

{$mode objfpc}{$H+}

interface

type
  TCounter = class{@}
  public
    procedure Reset;
    procedure Step;
  end;

implementation

procedure TCounter.Step; begin end; procedure TCounter.Reset;
begin
end;

end.
