unit class_and_result_from_decl;
{$mode objfpc}{$H+}{$modeswitch advancedrecords}
interface
type
  TRec = record
    A: Integer;
    class function Make(X: Integer): TRec; static;
  end;
implementation
class function TRec.Make(X: Integer): TRec;
begin
  Result.A := X;
end;
end.
