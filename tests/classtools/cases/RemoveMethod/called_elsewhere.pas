unit CalledElsewhere;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  public
    procedure Reset;{@}
  end;

procedure ResetAll(C: TCounter);

implementation

procedure TCounter.Reset;
begin
end;

procedure ResetAll(C: TCounter);
begin
  C.Reset;
end;

end.
