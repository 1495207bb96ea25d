unit Intfs;

{$mode objfpc}{$H+}

interface

type
  IRunner = interface
    procedure Run;
  end;

implementation

end.
