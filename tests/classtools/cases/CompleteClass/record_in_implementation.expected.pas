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
    class function Zero: TPoint3; static;
  end;

function TPoint3.Length: Integer;
begin
end;

class function TPoint3.Zero: TPoint3;
begin
end;

var
  Origin: TPoint3;

end.
