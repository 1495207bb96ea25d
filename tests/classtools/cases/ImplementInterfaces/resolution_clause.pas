unit resolution_clause;

{$mode objfpc}{$H+}

interface

type
  IRunner = interface
    ['{1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D}']
    procedure Run;
    procedure Stop;
  end;

  TMachine = class(TInterfacedObject, IRunner)
  public
    procedure IRunner.Run = Start;
    procedure Start;{@}
  end;

implementation

procedure TMachine.Start;
begin
end;

end.
