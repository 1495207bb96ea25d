unit GenericNestedClassProperty;

{$mode objfpc}{$H+}

interface

type
  TOuter = class
  public
    type
      generic TCell<T> = class
      private
        FValue: T;
        class var FCount: Integer;
        class function GetCount: Integer; static;
      public
        class property Count: Integer read GetCount;{@}
        property Value: T read FValue;
      end;
  end;

implementation

class function TOuter.TCell.GetCount: Integer;
begin
  Result := FCount;
end;

end.
