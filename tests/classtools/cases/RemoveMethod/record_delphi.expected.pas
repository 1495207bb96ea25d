unit RecordDelphi;

{$mode delphi}

interface

type
  TPoint2 = record
    X, Y: Integer;
    function Sum: Integer;
  end;

implementation

function TPoint2.Sum: Integer;
begin
  Result := X + Y;
end;

end.
