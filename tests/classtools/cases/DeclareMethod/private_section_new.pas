unit private_section_new;
{$mode objfpc}{$H+}
interface
type
  TSig = class
  public
    procedure Save;
  end;
implementation
procedure TSig.Save;
begin
end;
procedure TSig.Helper(A: Integer);{@}
begin
  WriteLn(A);
end;
end.
