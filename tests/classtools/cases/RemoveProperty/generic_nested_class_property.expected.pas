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
      public
        property Value: T read FValue;
      end;
  end;

implementation

end.
