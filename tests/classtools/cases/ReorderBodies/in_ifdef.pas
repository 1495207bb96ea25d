unit InIfdef;

{$mode objfpc}{$H+}

interface

type
  TCounter = class{@}
  public
    procedure Reset;
    procedure Step;
  end;

implementation

procedure TCounter.Step;
begin
end;

{$ifdef UNIX}
procedure TCounter.Reset;
begin
end;
{$else}
procedure TCounter.Reset;
begin
end;
{$endif}

end.
