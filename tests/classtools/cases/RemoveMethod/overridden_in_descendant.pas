unit OverriddenInDescendant;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  public
    procedure Draw; virtual;{@}
  end;

  TCircle = class(TShape)
  public
    procedure Draw; override;
  end;

implementation

procedure TShape.Draw;
begin
end;

procedure TCircle.Draw;
begin
end;

end.
