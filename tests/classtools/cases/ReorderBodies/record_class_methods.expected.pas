unit RecordClassMethods;

{$mode delphi}

interface

type
  TPair = record
    A, B: Integer;
    class function Make(X, Y: Integer): TPair; static;
    function Sum: Integer;
    class operator Add(const L, R: TPair): TPair;
  end;

implementation

{ Makes a pair. }
class function TPair.Make(X, Y: Integer): TPair;
begin
  Result.A := X;
  Result.B := Y;
end;

function TPair.Sum: Integer;
begin
  Result := A + B;
end;

class operator TPair.Add(const L, R: TPair): TPair;
begin
  Result := TPair.Make(L.A + R.A, L.B + R.B);
end;

end.
