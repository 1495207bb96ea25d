unit overload_delphi_needs_directive;
{$mode delphi}
interface
type
  TSig = class
    procedure Put(A: Integer);
  end;
implementation
procedure TSig.Put(A: Integer);
begin
end;
procedure TSig.Put(const A: string);{@}
begin
end;
end.
