unit Broken;

interface

type
  TThing = class
    procedure Run;{@}

implementation

end.
