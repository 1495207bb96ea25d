unit Ancestors;

{$mode objfpc}{$H+}

interface

type
  TBase = class
  public
    Count: Integer;
  end;

  TDerived = class(TBase)
  private
    FCount: Integer;{@}
  end;

implementation

end.
