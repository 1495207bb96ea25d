unit generic_objfpc;

{$mode objfpc}{$H+}

interface

type
  generic ISource<T> = interface
    ['{7E0A1B2C-3D4E-4F50-8162-738495A6B7C8}']
    function Next(out Item: T): Boolean;
  end;

  TNumbers = class(TInterfacedObject, specialize ISource<Integer>)
  public
    constructor Create;{@}
  end;

implementation

constructor TNumbers.Create;
begin
  inherited Create;
end;

end.
