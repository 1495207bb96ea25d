unit Shapes;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  protected
    procedure Resize(Factor: Double); virtual; abstract;
  public
    procedure Draw; virtual; abstract;
    function Area(Scale: Double): Double; virtual;
  end;

  TBox = class(TShape)
  public
    procedure Draw; override;
  end;

  IDrawable = interface
    ['{5E1F7C2A-3B4D-4E5F-8A9B-0C1D2E3F4A5B}']
    procedure DrawOn(const Target: string);
    function Bounds: Integer;
  end;

implementation

function TShape.Area(Scale: Double): Double;
begin
  Result := 0 * Scale;
end;

procedure TBox.Draw;
begin
end;

end.
