unit GenericDelphi;

{$mode delphi}

interface

type
  TBox<T> = class
  private
    FValue: T;
  public
    function Get: T;
    procedure Put(const AValue: T);
  end;

implementation

function TBox<T>.Get: T;
begin
  Result := FValue;
end;

procedure TBox<T>.Put(const AValue: T);{@}
begin
  FValue := AValue;
end;

end.
