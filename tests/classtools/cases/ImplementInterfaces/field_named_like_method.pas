unit field_named_like_method;

{$mode objfpc}{$H+}

interface

type
  INamed = interface
    ['{1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C60}']
    function Name: string;
  end;

  TNamed = class(TInterfacedObject, INamed)
    Name: string;{@}
  end;

implementation

end.
