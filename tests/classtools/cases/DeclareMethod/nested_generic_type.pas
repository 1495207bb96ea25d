unit nested_generic_type;
{$mode delphi}
interface
type
  TOuter<T> = class
  type
    TInner = class
      procedure Run;
    end;
  end;
implementation
procedure TOuter<T>.TInner.Run;
begin
end;
function TOuter<T>.TInner.Get(const V: T): T;{@}
begin
  Result := V;
end;
end.
