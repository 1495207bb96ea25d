unit orphan_body_no_declaration;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    function Count: Integer;
  end;
implementation
function TSig.Count: Integer;
begin
  Result := 1;
end;
procedure TSig.Removed;{@}
begin
end;
end.
