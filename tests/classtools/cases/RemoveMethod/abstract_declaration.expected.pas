unit AbstractDeclaration;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  public
    function Area: Double; virtual;
  end;

implementation

function TShape.Area: Double;
begin
  Result := 0;
end;

end.
