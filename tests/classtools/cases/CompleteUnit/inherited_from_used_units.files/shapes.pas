unit Shapes;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  public
    procedure Draw; virtual; abstract;
    function Area(Scale: Double): Double; virtual;
  end;

implementation

function TShape.Area(Scale: Double): Double;
begin
  Result := 0 * Scale;
end;

end.
