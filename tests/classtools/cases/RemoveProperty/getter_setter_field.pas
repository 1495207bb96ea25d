unit GetterSetterField;

{$mode objfpc}{$H+}

interface

type
  TBox = class
  private
    FSize: Integer;
    FName: string;
    function GetSize: Integer;
    procedure SetSize(AValue: Integer);
  public
    property Size: Integer read GetSize write SetSize;{@}
    property Name: string read FName write FName;
  end;

implementation

function TBox.GetSize: Integer;
begin
  Result := FSize;
end;

procedure TBox.SetSize(AValue: Integer);
begin
  if AValue = FSize then Exit;
  FSize := AValue;
end;

end.
