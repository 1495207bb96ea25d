unit GenProp;

{$mode delphi}

interface

type
  TBox<T> = class
  private
    FValue: T;
    function GetValue: T;
    procedure SetValue(AValue: T);
  public
    constructor Create;
    property Value: T read GetValue write SetValue;
  end;

implementation

function TBox<T>.GetValue: T;
begin
  Result := FValue;
end;

procedure TBox<T>.SetValue(AValue: T);
begin
  FValue := AValue;
end;

constructor TBox<T>.Create;
begin
end;

end.
