unit Later;

{$mode objfpc}{$H+}

interface

type
  TList2 = class
  private
    type
      TCompare = function(A, B: Pointer): Integer;
  protected
    FCompare: TCompare;
  private
    function GetCompare: TCompare;
    procedure SetCompare(AValue: TCompare);
  public
    property Compare: TCompare read GetCompare write SetCompare;
  end;

implementation

function TList2.GetCompare: TCompare;
begin
  Result := FCompare;
end;

procedure TList2.SetCompare(AValue: TCompare);
begin
  FCompare := AValue;
end;

end.
