unit OverrideRemoved;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  public
    procedure Draw; virtual;
  end;

  TCircle = class(TShape)
  public
    procedure Draw; override;{@}
    procedure Fill;
  end;

implementation

procedure TShape.Draw;
begin
end;

procedure TCircle.Draw;
begin
  inherited Draw;
end;

procedure TCircle.Fill;
begin
  Draw;
end;

end.
