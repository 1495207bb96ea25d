unit class_property;

{$mode objfpc}{$H+}

interface

type
  TLog = class
  private
    class var FLevel: Integer;
    class procedure SetLevel(AValue: Integer); static;
  public
    class property Level: Integer read FLevel write SetLevel;
  end;

implementation

class procedure TLog.SetLevel(AValue: Integer);
begin
  FLevel := AValue;
end;

end.
