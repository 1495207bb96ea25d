unit ancestor_overload;
{$mode objfpc}{$H+}
interface
type
  TBase = class
    function Running(const Id: string): Boolean; overload;
  end;
  TClient = class(TBase)
  public
    procedure Start;
    function Running: Boolean; overload;
  end;
implementation
function TBase.Running(const Id: string): Boolean;
begin
  Result := Id <> '';
end;
procedure TClient.Start;
begin
end;
function TClient.Running: Boolean;
begin
  Result := Running('x');
end;
end.
