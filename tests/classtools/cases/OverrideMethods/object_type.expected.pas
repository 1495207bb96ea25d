unit object_type;

{$mode objfpc}{$H+}

interface

type
  TShape = object
    constructor Init;
    procedure Draw; virtual; abstract;
    function Area: Double; virtual; abstract;
  end;

  TBox = object(TShape)
    Side: Double;
    function Area: Double; virtual;
  public
    procedure Draw; virtual;
  end;

implementation

constructor TShape.Init;
begin
end;

function TBox.Area: Double;
begin
  Result := Side * Side;
end;

procedure TBox.Draw;
begin
end;

end.
