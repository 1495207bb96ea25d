unit Anon;

{$mode objfpc}{$H+}

interface

type
  TAnon = class
  private
    FData: array[0..3] of Byte;{@}
  end;

implementation

end.
