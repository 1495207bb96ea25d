unit all_declared;

{$mode objfpc}{$H+}

interface

type
  TThing = class
  private
    FSize: Integer;
  public
    property Size: Integer read FSize write FSize;{@}
  end;

implementation

end.
