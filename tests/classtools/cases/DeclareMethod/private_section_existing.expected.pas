unit private_section_existing;
{$mode objfpc}{$H+}
interface
type
  TSig = class
  private
    FA: Integer;
  public
    procedure Save;
    procedure Helper(A: Integer);
  end;
implementation
procedure TSig.Save;
begin
end;
procedure TSig.Helper(A: Integer);
begin
  WriteLn(A);
end;
end.
