unit record_refused;

{$mode objfpc}{$H+}
{$modeswitch advancedrecords}

interface

type
  TPoint = record
    X, Y: Integer;{@}
    procedure Clear;
  end;

implementation

procedure TPoint.Clear;
begin
end;

end.
