unit stale_pair_from_decl;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    function Count(A, B: Integer): Integer;{@}
  end;
implementation
procedure TSig.Count(A: Integer);
begin
  WriteLn(A);
end;
end.
