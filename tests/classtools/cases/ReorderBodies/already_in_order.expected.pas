unit AlreadyInOrder;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  public
    procedure Reset;
    procedure Step;
  end;

implementation

procedure TCounter.Reset;
begin
end;

procedure TCounter.Step;
begin
end;

end.
