unit delphi_body_without_list;
{$mode delphi}
interface
type
  TSig = class
    function Sum(A, B: Integer): Integer;
  end;
implementation
function TSig.Sum;{@}
begin
  Result := A + B;
end;
end.
