unit ExternalInterface;

{$mode objfpc}{$H+}

interface

uses Classes;

type
  TWatcher = class(TInterfacedObject, IFPObserver)
  public
    procedure FPOObservedChanged(ASender: TObject; Operation: TFPObservedOperation; Data: Pointer);{@}
  end;

implementation

procedure TWatcher.FPOObservedChanged(ASender: TObject; Operation: TFPObservedOperation; Data: Pointer);
begin
end;

end.
