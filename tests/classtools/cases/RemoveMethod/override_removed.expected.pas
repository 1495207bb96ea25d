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
    procedure Fill;
  end;

implementation

procedure TShape.Draw;
begin
end;

procedure TCircle.Fill;
begin
  Draw;
end;

end.
