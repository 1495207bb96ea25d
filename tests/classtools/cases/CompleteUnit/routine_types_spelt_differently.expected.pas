unit routine_types_spelt_differently;

{$mode objfpc}{$H+}

interface

const
  fpc_in_Reset_TypedFile = 93;

type
  TLength = SizeUInt;

function Decode(const S: String): String;
function Pick(P: PChar): PChar;
function Pick(P: PChar; Len: Cardinal): PChar;
procedure Split(A: Integer; var Q, R: Integer);
procedure Split(A: Cardinal; var Q, R: Cardinal);
procedure Fill(P: PByte; N: TLength);
procedure Fill(var Buf; N: TLength);
procedure ResetFile(var F: File); [INTERNPROC: fpc_in_Reset_TypedFile];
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

procedure Split(A: LongInt; var Q, R: LongInt);
begin
  Q := A;
  R := 0;
end;

procedure Split(A: DWord; var Q, R: DWord);
begin
  Q := A;
  R := 0;
end;

procedure Fill(P: PByte; N: SizeUInt);
begin
  FillChar(P^, N, 0);
end;

procedure Fill(var Buf; N: SizeUInt);
begin
  FillChar(Buf, N, 0);
end;

procedure Reset;
begin
end;

end.
