unit Reserved;

{$mode objfpc}{$H+}

interface

type
  TReserved = class
  private
    FType: Integer;{@}
  end;

implementation

end.
