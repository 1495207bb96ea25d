unit OverloadsGenericDelphi;

{$mode delphi}

interface

type
  TBox<T> = class
  private
    FValue: T;
  public
    class function Make(const AValue: T): TBox<T>; overload;
    class function Make: TBox<T>; overload;{@}
    function Get: T;
  end;

implementation

function TBox<T>.Get: T;
begin
  Result := FValue;
end;

class function TBox<T>.Make: TBox<T>;
begin
  Result := TBox<T>.Create;
end;

class function TBox<T>.Make(const AValue: T): TBox<T>;
begin
  Result := TBox<T>.Create;
  Result.FValue := AValue;
end;

end.
