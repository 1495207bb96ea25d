unit parameter_before_property;

{$mode objfpc}{$H+}

interface

type
  TParams = class
  private
    FCount: Integer;
    function GetCount: Integer;
    procedure SetCount(AValue: Integer);
  public
    procedure Resize(Count: Integer);
    property Count: Integer read GetCount write SetCount;
  end;

implementation

function TParams.GetCount: Integer;
begin
  Result := FCount;
end;

procedure TParams.SetCount(AValue: Integer);
begin
  FCount := AValue;
end;

procedure TParams.Resize(Count: Integer);
begin
  FCount := Count;
end;

end.
