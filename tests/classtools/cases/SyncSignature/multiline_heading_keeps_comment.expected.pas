unit multiline_heading_keeps_comment;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    procedure Draw(X, Y: Integer; Color: LongWord);
  end;
implementation
procedure TSig.Draw(X, Y: Integer; Color: LongWord); { keep me }
var
  Sum: Integer;
begin
  Sum := X + Y;
  WriteLn(Sum);
end;
end.
