unit generic_nested_class_method;
{$mode delphi}
interface
type
  TOuter<T> = class
  type
    TInner = class
      class function Make(const Seed: T; Count: Integer): Integer; static; cdecl;{@}
    end;
  end;
implementation
class function TOuter<T>.TInner.Make(const Seed: T): Integer;
begin
  Result := 0;
end;
end.
