unit fitting_getter_used;

{$mode objfpc}{$H+}

interface

type
  TClash = class
  private
    FCount: Integer;
    procedure SetCount(AValue: Integer);
  public
    function GetCount: Integer;
    property Count: Integer read GetCount write SetCount;
  end;

implementation

procedure TClash.SetCount(AValue: Integer);
begin
  FCount := AValue;
end;

function TClash.GetCount: Integer;
begin
  Result := FCount;
end;

end.
