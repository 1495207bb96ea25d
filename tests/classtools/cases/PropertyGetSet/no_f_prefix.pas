unit NoF;

{$mode objfpc}{$H+}

interface

type
  TNoF = class
  private
    Count: Integer;{@}
  end;

implementation

end.
