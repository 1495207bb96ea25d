unit GenericObjfpc;

{$mode objfpc}{$H+}

interface

type
  generic TBox<T> = class
  private
    FValue: T;
  public
    procedure Put(const AValue: T);
  end;

implementation

procedure TBox.Put(const AValue: T);
begin
  FValue := AValue;
end;

end.
