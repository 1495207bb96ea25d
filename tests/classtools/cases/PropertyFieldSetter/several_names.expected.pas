unit Several;

{$mode objfpc}{$H+}

interface

type
  TPoint2 = class
  private
    FX, FY: Double;
    procedure SetX(AValue: Double);
    procedure SetY(AValue: Double);
  public
    property X: Double read FX write SetX;
    property Y: Double read FY write SetY;
  end;

implementation

procedure TPoint2.SetX(AValue: Double);
begin
  FX := AValue;
end;

procedure TPoint2.SetY(AValue: Double);
begin
  FY := AValue;
end;

end.
