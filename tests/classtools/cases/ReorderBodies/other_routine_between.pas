unit OtherRoutineBetween;

{$mode objfpc}{$H+}

interface

type
  TCounter = class{@}
  public
    procedure Reset;
    procedure Step;
  end;

implementation

procedure TCounter.Step;
begin
end;

procedure Helper;
begin
end;

procedure TCounter.Reset;
begin
  Helper;
end;

end.
