unit unreadable_include_left_alone;

{$mode objfpc}{$H+}

interface

type
  TCounter = class{@}
  public
    procedure Reset;
  end;

implementation

{ not for fpc }
{$i platform.inc}

end.
