unit Later;

{$mode objfpc}{$H+}

interface

type
  TList2 = class
  private
    type
      TCompare = function(A, B: Pointer): Integer;
  protected
    FCompare: TCompare;{@}
  end;

implementation

end.
