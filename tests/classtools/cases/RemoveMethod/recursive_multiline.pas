unit RecursiveMultiline;

{$mode objfpc}{$H+}

interface

type
  TMath = class
  public
    function Factorial(N: Integer;{@}
      Depth: Integer = 0): Int64;
    function Twice(N: Integer): Integer;
  end;

implementation

function TMath.Factorial(N: Integer;
  Depth: Integer): Int64;
begin
  if N <= 1 then
    Result := 1
  else
    Result := N * Factorial(N - 1, Depth + 1);
end;

function TMath.Twice(N: Integer): Integer;
begin
  Result := 2 * N;
end;

end.
