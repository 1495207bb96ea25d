unit FpcMode;

{$mode fpc}

interface

type
  PCounter = ^TCounter;
  TCounter = object
  private
    FTotal: LongInt;{@}
  end;

implementation

end.
