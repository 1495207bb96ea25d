unit RecordDelphi;

{$mode delphi}

interface

type
  TPoint2 = record
    X, Y: Integer;
    function Sum: Integer;
    procedure Clear;{@}
  end;

implementation

function TPoint2.Sum: Integer;
begin
  Result := X + Y;
end;

procedure TPoint2.Clear;
begin
  X := 0;
  Y := 0;
end;

end.
