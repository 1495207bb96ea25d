unit Tiles;

{$mode objfpc}{$H+}

interface

type
  TTiles = class
  public
    procedure Log;
    constructor Create;{@}
  end;

implementation

procedure TTiles.Log;
begin
  {$IFDEF TILES_DEBUG}
  writeln('TTiles.Log tiles=', ' coun
t=', 1);
  {$ENDIF}
end;

end.
