unit stale_and_orphan_noted;
{$mode objfpc}{$H+}
interface
{ not for fpc }
type
  TSig = class
    function Count(A, B: Integer): Integer;
    procedure Fresh;
  end;
implementation
function TSig.Count(A: Integer): Integer;
begin
  Result := A;
end;
procedure TSig.Removed;
begin
  WriteLn('orphan');
end;
procedure TSig.Fresh;
begin
end;
end.
