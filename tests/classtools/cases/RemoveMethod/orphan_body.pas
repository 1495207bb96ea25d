unit OrphanBody;

{$mode objfpc}{$H+}

interface

type
  TSig = class
  public
    function Count: Integer;
  end;

implementation

function TSig.Count: Integer;
begin
  Result := 1;
end;

procedure TSig.Removed;
begin{@}
  WriteLn('gone');
end;

end.
