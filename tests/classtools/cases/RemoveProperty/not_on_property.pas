unit NotOnProperty;

{$mode objfpc}{$H+}

interface

type
  TBox = class
  private
    FSize: Integer;{@}
  end;

implementation

end.
