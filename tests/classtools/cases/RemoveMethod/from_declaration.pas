unit FromDeclaration;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  private
    FCount: Integer;
  public
    procedure Reset;{@}
    procedure Step;
  end;

implementation

{ TCounter }

// Sets the count back.
// Called by nobody.
procedure TCounter.Reset;

  procedure Clear;
  begin
    FCount := 0;
  end;

begin
  Clear;
end;

procedure TCounter.Step;
begin
  Inc(FCount);
end;

end.
