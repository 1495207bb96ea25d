unit BodyInInclude;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  public
    procedure Reset;{@}
  end;

implementation

{$i counterbodies.inc}

end.
