unit Done;

{$mode objfpc}{$H+}

interface

type
  TDone = class
    procedure Run;
  end;

implementation

procedure TDone.Run;
begin
end;

end.
