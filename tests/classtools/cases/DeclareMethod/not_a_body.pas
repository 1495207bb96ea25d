unit not_a_body;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    procedure Run;{@}
  end;
implementation
procedure TSig.Run;
begin
end;
end.
