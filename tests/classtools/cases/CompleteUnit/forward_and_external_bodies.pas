unit forward_and_external_bodies;

{$mode objfpc}{$H+}

interface

function Twice(X: Integer): Integer; cdecl;
procedure Run;
procedure Missing;{@}

implementation

function Twice(X: Integer): Integer; cdecl; external 'm' name 'twice';

{$i parts.inc}

procedure Run;
begin
  Helper;
end;

end.
