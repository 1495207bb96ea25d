unit GenericDelphi;

{$mode delphi}

interface

type
  TBox<T> = class
  private
    FValue: T;
  public
    function Get: T;
  end;

implementation

function TBox<T>.Get: T;
begin
  Result := FValue;
end;

end.
