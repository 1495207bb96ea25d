unit routine_types_spelt_differently;

{$mode objfpc}{$H+}

interface

const
  fpc_in_Reset_TypedFile = 93;

type
  TLength = SizeUInt;
  TFileHandle = LongInt;

function Decode(const S: String): String;
function Pick(P: PChar): PChar;
function Pick(P: PChar; Len: Cardinal): PChar;
procedure Split(A: Integer; var Q, R: Integer);
procedure Split(A: Cardinal; var Q, R: Cardinal);
procedure Fill(P: PByte; N: TLength);
procedure Fill(var Buf; N: TLength);
function Seek(H: TFileHandle; Offset, Origin: LongInt): LongInt;
function Seek(H: TFileHandle; Offset: Int64; Origin: LongInt): Int64;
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

function Seek(H: LongInt; Offset, Origin: LongInt): LongInt;
begin
  Result := H + Offset + Origin;
end;

function Seek(H: LongInt; Offset: Int64; Origin: LongInt): Int64;
begin
  Result := H + Offset + Origin;
end;

procedure Reset;
begin
end;

end.
