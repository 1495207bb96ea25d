unit rename_clashes_local;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    procedure Run(Value: Integer);{@}
  end;
implementation
procedure TSig.Run(N: Integer);
var
  Value: Integer;
begin
  Value := N;
  WriteLn(Value);
end;
end.
