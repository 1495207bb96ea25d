unit RedeclaredInDescendant;

{$mode objfpc}{$H+}

interface

type
  TBase = class
  private
    FSize: Integer;
  protected
    property Size: Integer read FSize;{@}
  end;

  TOpen = class(TBase)
  public
    property Size;
  end;

implementation

end.
