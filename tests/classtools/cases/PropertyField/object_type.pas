unit Objects;

{$mode objfpc}{$H+}

interface

type
  TOld = object
    FLevel: Byte;{@}
  end;

implementation

end.
