unit not_a_property;

{$mode objfpc}{$H+}

interface

type
  TThing = class
  private
    FSize: Integer;{@}
  end;

implementation

end.
