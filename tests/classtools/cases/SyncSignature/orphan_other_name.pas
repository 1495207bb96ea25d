unit orphan_other_name;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    function Count: Integer;{@}
  end;
implementation
procedure TSig.Removed;
begin
  WriteLn('kept');
end;
end.
