unit stale_declaration;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    function Count: Integer;
  end;
implementation
function TSig.Count(Limit: Integer): Integer;{@}
begin
  Result := Limit;
end;
end.
