unit rename_skips_members_and_strings;
{$mode objfpc}{$H+}
interface
type
  TPair = record
    Count, Total: Integer;
  end;
  TSig = class
    FCount: Integer;
    procedure Take(var Total: TPair);
  end;
implementation
procedure TSig.Take(var Total: TPair);
begin
  // P stays in comments and 'P' in strings
  Total.Count := Total.Total + 1;
  with Total do FCount := Count;
  Total.Count := 0;
  WriteLn('P');
end;
end.
