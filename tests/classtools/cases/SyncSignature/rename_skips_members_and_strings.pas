unit rename_skips_members_and_strings;
{$mode objfpc}{$H+}
interface
type
  TPair = record
    Count, Total: Integer;
  end;
  TSig = class
    FCount: Integer;
    procedure Take(var Total: TPair);{@}
  end;
implementation
procedure TSig.Take(var P: TPair);
begin
  // P stays in comments and 'P' in strings
  P.Count := P.Total + 1;
  with P do FCount := Count;
  P.Count := 0;
  WriteLn('P');
end;
end.
