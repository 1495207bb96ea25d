unit interface_ancestors;

{$mode objfpc}{$H+}

interface

type
  ICounted = interface
    ['{0B3F4A52-9C1D-4E7A-8B6F-112233445566}']
    function Count: Integer;
  end;

  IList = interface(ICounted)
    ['{0B3F4A52-9C1D-4E7A-8B6F-112233445567}']
    procedure Add(Item: Integer);
    function Count: Integer;
  end;

  IClosable = interface
    ['{0B3F4A52-9C1D-4E7A-8B6F-112233445568}']
    procedure Close; stdcall;
  end;

  TBase = class(TInterfacedObject)
  public
    procedure Add(Item: Integer);
  end;

  TItems = class(TBase, IList, IClosable)
  end;{@}

implementation

procedure TBase.Add(Item: Integer);
begin
end;

end.
