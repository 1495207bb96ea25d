unit sync_decl_renames_param;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    FTotal: Integer;
    function Count(const Items: string; Limit: Integer = 10): Integer; virtual;
  end;
implementation
// Counts up to the limit.
function TSig.Count(const Items: string; Limit: Integer): Integer;
var
  I: Integer;
begin
  Result := 0;
  for I := 1 to Length(Items) do
    if I <= Limit then Inc(Result);
  FTotal := Result + Limit;
end;
end.
