unit nested_generic_stale_noted;
{$mode delphi}
interface
{ not for fpc }
type
  TOuter<T> = class
  type
    TInner = class
      class function Make(const Seed: T; Count: Integer): Integer;
      procedure Run;
    end;
  public
    procedure Go;
  end;
implementation
class function TOuter<T>.TInner.Make(const Seed: T): Integer;
begin
  Result := 0;
end;
procedure TOuter<T>.TInner.Gone;
begin
end;
procedure TOuter<T>.Go;
begin
end;
procedure TOuter<T>.TInner.Run;
begin
end;
end.
