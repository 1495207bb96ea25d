unit interface_elsewhere;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  TPersisted = class(TInterfacedObject, IStreamPersist){@}
  end;

implementation

end.
