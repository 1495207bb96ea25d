unit FieldUsedElsewhere;

{$mode objfpc}{$H+}

interface

type
  TBox = class
  private
    FSize: Integer;
  public
    constructor Create;
  end;

implementation

constructor TBox.Create;
begin
  FSize := 1;
end;

end.
