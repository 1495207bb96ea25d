unit record_class_method_static;
{$mode delphi}
interface
type
  TRec = record
    A: Integer;
    procedure Show;
  end;
implementation
procedure TRec.Show;
begin
end;
class function TRec.Make(X: Integer): TRec;{@}
begin
  Result.A := X;
end;
end.
