unit Digits;

{$mode objfpc}{$H+}

interface

type
  TPair = class
  private
    F1, F2: Integer;{@}
  end;

implementation

end.
