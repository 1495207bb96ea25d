unit Shapes;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  public
    procedure Draw;
    function Area(const Scale: Double = 1.0): Double; virtual;{@}
    procedure Move(DX, DY: Integer);
  end;

implementation

procedure TShape.Draw;
begin
end;

procedure TShape.Move(DX, DY: Integer);
begin
end;

end.
