unit interface_routine;

{$mode objfpc}{$H+}

interface

function First: Integer;
function Second(A: Integer): Integer;{@}

implementation

function First: Integer;
begin
  Result := 1;
end;

end.
