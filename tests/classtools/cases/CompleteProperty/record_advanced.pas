unit record_advanced;

{$mode objfpc}{$H+}
{$modeswitch advancedrecords}

interface

type
  TPoint2 = record
  private
    FX: Double;
  public
    property X: Double read FX write SetX;{@}
  end;

implementation

end.
