unit routine_types_spelt_differently;

{$mode objfpc}{$H+}

interface

function Decode(const S: String): String;
function Pick(P: PChar): PChar;
function Pick(P: PChar; Len: Cardinal): PChar;
procedure Reset;

implementation

function Decode(const S: AnsiString): AnsiString;
begin
  Result := S;
end;

function Pick(P: PAnsiChar): PAnsiChar;
begin
  Result := P;
end;

function Pick(P: PChar; Len: Cardinal): PChar;
begin
end;

procedure Reset;
begin
end;

end.
