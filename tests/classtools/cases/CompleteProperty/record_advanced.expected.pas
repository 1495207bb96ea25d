unit record_advanced;

{$mode objfpc}{$H+}
{$modeswitch advancedrecords}

interface

type
  TPoint2 = record
  private
    FX: Double;
    procedure SetX(AValue: Double);
  public
    property X: Double read FX write SetX;
  end;

implementation

procedure TPoint2.SetX(AValue: Double);
begin
  FX := AValue;
end;

end.
