unit Gadgets;

interface

type
  TKnob = class
  end;

implementation

end.
