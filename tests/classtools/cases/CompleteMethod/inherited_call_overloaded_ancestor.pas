unit inherited_call_overloaded_ancestor;

{$mode objfpc}{$H+}

interface

type
  TFinder = class
    function Find(const S: string): Integer; virtual; overload;
    function Find(const S: string; N: Integer): Integer; virtual; overload;
  end;

  TNamedFinder = class(TFinder)
    function Find(const S: string; N: Integer): Integer; override;
  end;

  TFileFinder = class(TNamedFinder)
    function Find(const S: string): Integer; override;{@}
  end;

implementation

function TFinder.Find(const S: string): Integer;
begin
  Result := 0;
end;

function TFinder.Find(const S: string; N: Integer): Integer;
begin
  Result := N;
end;

function TNamedFinder.Find(const S: string; N: Integer): Integer;
begin
  Result := inherited Find(S, N);
end;

end.
