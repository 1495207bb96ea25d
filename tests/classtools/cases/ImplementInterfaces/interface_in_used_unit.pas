unit interface_in_used_unit;

{$mode objfpc}{$H+}

interface

uses
  Classes, Shapes;

type
  TPicture = class(TInterfacedObject, IDrawable){@}
  end;

implementation

end.
