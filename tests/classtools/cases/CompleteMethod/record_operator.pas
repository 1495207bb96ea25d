unit Vectors;

{$mode objfpc}{$H+}
{$modeswitch advancedrecords}

interface

type
  TVec = record
    X, Y: Double;
    class operator +(const A, B: TVec): TVec;{@}
  end;

implementation

end.
