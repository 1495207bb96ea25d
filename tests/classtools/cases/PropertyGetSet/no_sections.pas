unit Bare;

{$mode objfpc}{$H+}

interface

type
  TBare = class
    FSize: Int64;{@}
  end;

implementation

end.
