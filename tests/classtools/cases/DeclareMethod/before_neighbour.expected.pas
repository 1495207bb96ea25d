unit before_neighbour;
{$mode delphi}
interface
type
  TSig = class
  public
    class procedure Reset;
    procedure Save;
  end;
implementation
class procedure TSig.Reset;
begin
end;
procedure TSig.Save;
begin
end;
end.
