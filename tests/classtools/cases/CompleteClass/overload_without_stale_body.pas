unit overload_without_stale_body;
{$mode objfpc}{$H+}
interface
type
  TSig = class{@}
    procedure Put(A: Integer);
    procedure Put(const A: string);
  end;
implementation
procedure TSig.Put(A: Integer);
begin
  WriteLn(A);
end;
end.
