unit ClassMethods;

{$mode objfpc}{$H+}

interface

type
  TRegistry = class
  public
    class function Count(Kind: Integer = 0): Integer; static;
    class procedure Notify(P: Pointer); cdecl;{@}
  end;

implementation

class function TRegistry.Count(Kind: Integer): Integer;
begin
  Result := Kind;
end;

end.
