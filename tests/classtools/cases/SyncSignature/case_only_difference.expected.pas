unit case_only_difference;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    Function Read(var Buffer; count : Longint) : LongInt;
  end;
implementation
function TSig.Read(var Buffer; Count: longint): longint;
begin
  Result := count;
end;
end.
