unit BodyInOtherBranch;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  public
    procedure Reset;{@}
  end;

implementation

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
