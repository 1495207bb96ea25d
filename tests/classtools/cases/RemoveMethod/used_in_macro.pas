unit UsedInMacro;

{$mode objfpc}{$H+}
{$macro on}

interface

type
  TCounter = class
  public
    procedure Reset;{@}
    procedure Restart;
  end;

implementation

{$define DO_RESET := Self.Reset}

procedure TCounter.Reset;
begin
end;

procedure TCounter.Restart;
begin
  DO_RESET;
end;

end.
