unit partly_elsewhere;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  IStep = interface
    ['{2B3C4D5E-6F70-4A8B-9CAD-BECF00112233}']
    procedure Step;
  end;

  TWalker = class(TInterfacedObject, IStep, Classes.IStreamPersist){@}
  public
    procedure LoadFromStream(Stream: TStream);
    procedure SaveToStream(Stream: TStream);
  end;

implementation

procedure TWalker.LoadFromStream(Stream: TStream);
begin
end;

procedure TWalker.SaveToStream(Stream: TStream);
begin
end;

end.
