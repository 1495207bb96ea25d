unit member_access_not_renamed;
{$mode delphi}
interface
type
  TPoint2 = record
    X, Y: Integer;
  end;
  TSig = class
    procedure Move(const P: TPoint2);
  end;
implementation
procedure TSig.Move(const P: TPoint2);
begin
  WriteLn(P.X, P.Y);
end;
end.
