unit already_declared;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    procedure Run;
  end;
implementation
procedure TSig.Run;
begin
end;
end.
