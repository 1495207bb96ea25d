unit GenAll;

{$mode delphi}

interface

type
  TStack<T> = class
  private
    FItems: array of T;
  public
    procedure Push(const Item: T);{@}
    function Pop: T;
    function Count: Integer;
  end;

implementation

end.
