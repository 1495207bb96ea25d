unit ImplementsInterface;

{$mode objfpc}{$H+}

interface

type
  IRunner = interface
    procedure Run;
  end;

  TWorker = class(TInterfacedObject, IRunner)
  public
    procedure Run;{@}
  end;

implementation

procedure TWorker.Run;
begin
end;

end.
