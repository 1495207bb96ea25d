unit Plain;

{$mode objfpc}{$H+}

interface

type
  TPlain = record
    FX: Integer;{@}
  end;

implementation

end.
