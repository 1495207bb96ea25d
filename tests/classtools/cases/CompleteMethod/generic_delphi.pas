unit GenDelphi;

{$mode delphi}

interface

type
  TPair<K, V> = class
  public
    function Key: K;
    procedure SetValue(const AValue: V);{@}
  end;

implementation

function TPair<K, V>.Key: K;
begin
  Result := Default(K);
end;

end.
