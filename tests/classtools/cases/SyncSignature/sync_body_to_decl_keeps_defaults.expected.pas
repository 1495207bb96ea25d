unit sync_body_to_decl_keeps_defaults;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    procedure Run(B: Integer; Extra: Boolean; const Name: string = 'x'); virtual; deprecated;
  end;
  TSub = class(TSig)
  end;
implementation
procedure TSig.Run(B: Integer; Extra: Boolean; const Name: string);
begin
  if Extra then WriteLn(Name, B);
end;
end.
