unit Lists;

{$mode objfpc}{$H+}

interface

uses Fields;

type
  TItemList = class
  private
    FField: IField;{@}
  public
    constructor Create(AKind: Integer);
  end;

implementation

constructor TItemList.Create(AKind: Integer);
begin
  FField := GetField(AKind);
end;

end.
