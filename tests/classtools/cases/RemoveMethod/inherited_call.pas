unit InheritedCall;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  public
    procedure Draw;{@}
  end;

  TCircle = class(TShape)
  public
    procedure Paint;
  end;

implementation

procedure TShape.Draw;
begin
end;

procedure TCircle.Paint;
begin
  inherited Draw;
end;

end.
