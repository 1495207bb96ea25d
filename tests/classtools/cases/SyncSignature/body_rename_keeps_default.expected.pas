unit body_rename_keeps_default;
{$mode objfpc}{$H+}
interface
type
  TServer = class
    function Stop(const DeletePending: Boolean = True): Boolean; virtual;
  end;
implementation
function TServer.Stop(const DeletePending: Boolean): Boolean;
begin
  Result := DeletePending;
end;
end.
