unit Objects;

{$mode objfpc}{$H+}

interface

type
  TOld = object
    FLevel: Byte;
  public
    property Level: Byte read FLevel write FLevel;
  end;

implementation

end.
