unit FieldGroupStays;

{$mode objfpc}{$H+}

interface

type
  TPoint3 = class
  private
    FX, FY: Integer;
  public
    property X: Integer read FX;{@}
    property Y: Integer read FY;
  end;

implementation

end.
