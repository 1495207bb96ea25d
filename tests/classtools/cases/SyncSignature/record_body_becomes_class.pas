unit record_body_becomes_class;
{$mode delphi}
interface
type
  TRec = record
    A: Integer;
    function Make(X: Integer): TRec; inline;
  end;
implementation
class function TRec.Make(X: Integer): TRec;{@}
begin
  Result.A := X;
end;
end.
