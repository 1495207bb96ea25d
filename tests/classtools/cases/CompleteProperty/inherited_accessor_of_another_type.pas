unit inherited_accessor_of_another_type;

{$mode objfpc}{$H+}

interface

uses
  Lists;

type
  TThing = class
  end;

  TThings = class(TItemList)
  public
    property Items[Index: Integer]: TThing read GetItem write SetItem; default;{@}
    property Count: Integer read GetCount;
  end;

implementation

end.
