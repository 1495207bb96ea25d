unit FieldUsedElsewhere;

{$mode objfpc}{$H+}

interface

type
  TBox = class
  private
    FSize: Integer;
    function GetSize: Integer;
  public
    constructor Create;
    property Size: Integer read GetSize;{@}
  end;

implementation

function TBox.GetSize: Integer;
begin
  Result := FSize;
end;

constructor TBox.Create;
begin
  FSize := 1;
end;

end.
