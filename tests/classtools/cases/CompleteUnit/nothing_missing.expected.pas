unit nothing_missing;

{$mode delphi}

interface

function Twice(N: Integer): Integer;

implementation

function Twice;
begin
  Result := 2 * N;
end;

end.
