unit interface_in_used_unit;

{$mode objfpc}{$H+}

interface

uses
  Classes, Shapes;

type
  TPicture = class(TInterfacedObject, IDrawable)
  public
    procedure DrawOn(const Target: string);
    function Bounds: Integer;
  end;

implementation

procedure TPicture.DrawOn(const Target: string);
begin
end;

function TPicture.Bounds: Integer;
begin
end;

end.
