unit index_shared;

{$mode objfpc}{$H+}

interface

type
  TBox = class
  private
    FCoords: array[0..1] of Integer;
  public
    property Left: Integer index 0 read GetCoord write SetCoord;{@}
  end;

implementation

end.
