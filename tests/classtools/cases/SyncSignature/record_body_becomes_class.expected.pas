unit record_body_becomes_class;
{$mode delphi}
interface
type
  TRec = record
    A: Integer;
    class function Make(X: Integer): TRec; inline; static;
  end;
implementation
class function TRec.Make(X: Integer): TRec;
begin
  Result.A := X;
end;
end.
