unit rename_inside_with_refused;
{$mode objfpc}{$H+}
interface
type
  TPair = record
    Count, Total: Integer;
  end;
  TSig = class
    procedure Take(var Pair: TPair; Limit: Integer);{@}
  end;
implementation
procedure TSig.Take(var P: TPair; Count: Integer);
begin
  with P do
  begin
    Total := Count;
  end;
end;
end.
