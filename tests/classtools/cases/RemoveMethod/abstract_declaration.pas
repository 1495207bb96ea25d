unit AbstractDeclaration;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  public
    procedure Draw; virtual; abstract;{@}
    function Area: Double; virtual;
  end;

implementation

function TShape.Area: Double;
begin
  Result := 0;
end;

end.
