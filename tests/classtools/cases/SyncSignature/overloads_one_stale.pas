unit overloads_one_stale;
{$mode delphi}
interface
type
  TSig = class
    procedure Put(A: Integer); overload;
    procedure Put(A: string; B: Integer); overload;{@}
  end;
implementation
procedure TSig.Put(A: Integer);
begin
  WriteLn(A);
end;
procedure TSig.Put(A: string);
begin
  WriteLn(A);
end;
end.
