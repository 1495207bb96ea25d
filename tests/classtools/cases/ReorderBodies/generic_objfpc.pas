unit GenericObjfpc;

{$mode objfpc}{$H+}

interface

type
  generic TBox<T> = class
  private
    FValue: T;
  public
    function Get: T;
    procedure Put(const AValue: T);{@}
  end;

implementation

procedure TBox.Put(const AValue: T);
begin
  FValue := AValue;
end;



function TBox.Get: T;
begin
  Result := FValue;
end;

end.
