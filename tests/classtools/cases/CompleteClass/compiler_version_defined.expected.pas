unit compiler_version_defined;

{$mode objfpc}{$H+}
{$ifdef FPC_VERSION}
  {$define WITH_NAME}
{$endif}
{$if defined(FPC_FULLVERSION) and not defined(FPC_NOVERSION)}
  {$define WITH_SIZE}
{$endif}

interface

type
  TThing = class
  public
    procedure Run;
{$ifdef WITH_NAME}
    function Name: string;
{$endif}
{$ifdef WITH_SIZE}
    function Size: Integer;
{$endif}
  end;

implementation

procedure TThing.Run;
begin
end;

function TThing.Name: string;
begin
end;

function TThing.Size: Integer;
begin
end;

end.
