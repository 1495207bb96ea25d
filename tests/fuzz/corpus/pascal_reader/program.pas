program P;
{$ifdef UNIX} uses BaseUnix; {$else} uses Windows; {$endif}
var S: string = 'it''s'#13#10;
procedure Run(var A; out B: Integer); forward;
procedure Run(var A; out B: Integer); begin asm nop end; end;
begin
  case 1 of 1: try Run(S, I); except end; end;
end.
