unit already_in_step;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    procedure Run(A: Integer = 1); virtual;
  end;
implementation
procedure TSig.Run(A: Integer);
begin
end;
end.
