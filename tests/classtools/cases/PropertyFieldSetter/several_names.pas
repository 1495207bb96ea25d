unit Several;

{$mode objfpc}{$H+}

interface

type
  TPoint2 = class
  private
    FX, FY: Double;{@}
  public
  end;

implementation

end.
