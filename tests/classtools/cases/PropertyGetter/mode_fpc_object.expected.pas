unit FpcMode;

{$mode fpc}

interface

type
  PCounter = ^TCounter;
  TCounter = object
  private
    FTotal: LongInt;
    function GetTotal: LongInt;
  public
    property Total: LongInt read GetTotal;
  end;

implementation

function TCounter.GetTotal: LongInt;
begin
  GetTotal := FTotal;
end;

end.
