unit all_implemented;

{$mode objfpc}{$H+}

interface

type
  IRunner = interface
    ['{1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5E}']
    procedure Run;
  end;

  TRunner = class(TInterfacedObject, IRunner)
  protected
    procedure Run;
  end;

implementation

procedure TRunner.Run;
begin
end;

end.
