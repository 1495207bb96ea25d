unit GenProp;

{$mode delphi}

interface

type
  TBox<T> = class
  private
    FValue: T;{@}
  public
    constructor Create;
  end;

implementation

constructor TBox<T>.Create;
begin
end;

end.
