unit DelphiParams;

{$mode delphi}

interface

type
  TResizer = class
  private
    FCount: Integer;
    function GetCount: Integer;
    procedure SetCount(AValue: Integer);
  public
    procedure Resize(Count: Integer);
    property Count: Integer read GetCount write SetCount;
  end;

implementation

function TResizer.GetCount: Integer;
begin
  Result := FCount;
end;

procedure TResizer.SetCount(AValue: Integer);
begin
  FCount := AValue;
end;

procedure TResizer.Resize(Count: Integer);
var
  Old: Integer;
begin
  Old := FCount;
  FCount := Count + Old;
end;

end.
