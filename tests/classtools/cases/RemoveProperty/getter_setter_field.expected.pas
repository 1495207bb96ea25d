unit GetterSetterField;

{$mode objfpc}{$H+}

interface

type
  TBox = class
  private
    FName: string;
  public
    property Name: string read FName write FName;
  end;

implementation

end.
