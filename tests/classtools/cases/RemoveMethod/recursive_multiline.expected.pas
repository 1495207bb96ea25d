unit RecursiveMultiline;

{$mode objfpc}{$H+}

interface

type
  TMath = class
  public
    function Twice(N: Integer): Integer;
  end;

implementation

function TMath.Twice(N: Integer): Integer;
begin
  Result := 2 * N;
end;

end.
