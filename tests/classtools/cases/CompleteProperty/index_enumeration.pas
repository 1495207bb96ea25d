unit index_enumeration;

{$mode objfpc}{$H+}

interface

type
  TSide = (sdLeft,   // the first, and the default
           sdTop = 2, sdRight);

  TBox = class
  private
    FSides: array[0..3] of Integer;
  public
    property Top: Integer index sdTop read GetSide write SetSide; {@}
  end;

implementation

end.
