unit rename_nested_redeclares;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    function Twice(Amount: Integer): Integer;{@}
  end;
implementation
function TSig.Twice(N: Integer): Integer;
  function Inner: Integer;
  var
    K, N: Integer;
  begin
    N := 2;
    K := N;
    Result := K;
  end;
begin
  Result := N * Inner;
end;
end.
