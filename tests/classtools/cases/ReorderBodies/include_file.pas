unit IncludeFile;

{$mode objfpc}{$H+}

interface

type
  TCounter = class{@}
  public
    procedure Reset;
    procedure Step;
    procedure Stop;
  end;

implementation

procedure TCounter.Step;
begin
end;

procedure TCounter.Reset;
begin
end;

{$i counterstop.inc}

end.
