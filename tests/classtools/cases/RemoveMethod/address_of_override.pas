unit AddressOfOverride;

{$mode objfpc}{$H+}

interface

type
  TProc = procedure of object;

  TShape = class
  public
    procedure Draw; virtual; abstract;
  end;

  TCircle = class(TShape)
  public
    procedure Draw; override;{@}
    function Painter: TProc;
  end;

implementation

procedure TCircle.Draw;
begin
end;

function TCircle.Painter: TProc;
begin
  Result := @Self.Draw;
end;

end.
