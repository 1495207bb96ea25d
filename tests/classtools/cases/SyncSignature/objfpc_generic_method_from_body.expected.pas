unit objfpc_generic_method_from_body;
{$mode objfpc}{$H+}
interface
type
  TBox = class
    generic function Pick<T>(A, B: T): T;
  end;
implementation
generic function TBox.Pick<T>(A, B: T): T;
begin
  Result := A;
  if B = A then Result := B;
end;
end.
