unit GenAll;

{$mode delphi}

interface

type
  TStack<T> = class
  private
    FItems: array of T;
  public
    procedure Push(const Item: T);
    function Pop: T;
    function Count: Integer;
  end;

implementation

procedure TStack<T>.Push(const Item: T);
begin
end;

function TStack<T>.Pop: T;
begin
end;

function TStack<T>.Count: Integer;
begin
end;

end.
