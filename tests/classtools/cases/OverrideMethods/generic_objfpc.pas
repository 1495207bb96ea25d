unit generic_objfpc;

{$mode objfpc}{$H+}

interface

type
  generic TStore<T> = class
  public
    function Get(Index: Integer): T; virtual; abstract;
    procedure Put(Index: Integer; const Item: T); virtual; abstract;
  end;

  generic TNamedStore<K, V> = class(specialize TStore<V>)
  public
    function KeyOf(const Item: V): K; virtual; abstract;
  end;

  TIntStore = class(specialize TNamedStore<string, Integer>)
  public{@}
    constructor Create;
  end;

implementation

constructor TIntStore.Create;
begin
  inherited Create;
end;

end.
