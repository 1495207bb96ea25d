unit R; {$mode delphi}
interface
type
  TRec<T> = record
    case Tag: Byte of
      0: (A: Integer);
      1: (B, C: Char; case Boolean of True: (D: T));
  end;
  THelp = record helper for TPoint
    class operator Add(const A, B: TPoint): TPoint;
  end;
  IFoo = interface ['{00000000-0000-0000-0000-000000000001}'] function Get: Integer; end;
implementation
class operator THelp.Add(const A, B: TPoint): TPoint; begin end;
initialization
finalization
end.
