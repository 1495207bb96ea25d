unit Private;

{$mode delphi}

interface

procedure Go;

implementation

procedure Go;
begin
end;

type
  TPoint3 = record
    X, Y, Z: Integer;
    function Length: Integer;
    class function Zero: TPoint3; static;{@}
  end;

var
  Origin: TPoint3;

end.
