unit DelphiParams;

{$mode delphi}

interface

type
  TResizer = class
  private
    FCount: Integer;{@}
  public
    procedure Resize(Count: Integer);
  end;

implementation

procedure TResizer.Resize(Count: Integer);
var
  Old: Integer;
begin
  Old := FCount;
  FCount := Count + Old;
end;

end.
