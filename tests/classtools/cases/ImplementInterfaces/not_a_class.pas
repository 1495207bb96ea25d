unit not_a_class;

{$mode objfpc}{$H+}

interface

type
  IRunner = interface
    ['{1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5F}']
    procedure Run;{@}
  end;

implementation

end.
