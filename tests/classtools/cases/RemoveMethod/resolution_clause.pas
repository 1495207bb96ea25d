unit ResolutionClause;

{$mode objfpc}{$H+}

interface

type
  IRunner = interface
    procedure Run;
  end;

  TWorker = class(TInterfacedObject, IRunner)
  public
    procedure IRunner.Run = DoRun;
    procedure DoRun;{@}
  end;

implementation

procedure TWorker.DoRun;
begin
end;

end.
