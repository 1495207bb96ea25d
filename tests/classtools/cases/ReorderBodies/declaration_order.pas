unit DeclarationOrder;

{$mode objfpc}{$H+}

interface

type
  TCounter = class{@}
  private
    FCount: Integer;
  public
    procedure Reset;
    procedure Step;
    function Value: Integer;
  end;

implementation

{ TCounter }

function TCounter.Value: Integer;
begin
  Result := FCount;
end;

// Back to zero.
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
