unit after_neighbour;
{$mode objfpc}{$H+}
interface
type
  TSig = class
  private
    FA: Integer;
  protected
    procedure Load;
  public
    procedure Save;
  end;
implementation
procedure TSig.Load;
begin
end;
function TSig.Fresh(const Name: string; Depth: Integer = 2): Boolean; cdecl;{@}
begin
  Result := Depth > Length(Name);
end;
procedure TSig.Save;
begin
end;
end.
