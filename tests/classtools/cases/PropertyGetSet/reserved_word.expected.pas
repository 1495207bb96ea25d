unit Reserved;

{$mode objfpc}{$H+}

interface

type
  TReserved = class
  private
    FType: Integer;
    function GetType: Integer;
    procedure SetType(AValue: Integer);
  public
    property &Type: Integer read GetType write SetType;
  end;

implementation

function TReserved.GetType: Integer;
begin
  Result := FType;
end;

procedure TReserved.SetType(AValue: Integer);
begin
  FType := AValue;
end;

end.
