unit overloads_ambiguous;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    procedure Put(A: Integer);{@}
    procedure Put(A: string);
  end;
implementation
procedure TSig.Put(A: Double);
begin
end;
procedure TSig.Put(A: Boolean);
begin
end;
end.
