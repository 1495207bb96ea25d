unit Seed; {$mode objfpc}{$H+}
interface
uses Classes;
type
  generic TBox<T> = class(TObject)
  strict private
    FValue: T;
  public
    constructor Create(const AValue: T); virtual;
    property Value: T read FValue write FValue;
  end;
implementation
constructor TBox.Create(const AValue: T);
begin
  FValue := AValue;
end;
end.
