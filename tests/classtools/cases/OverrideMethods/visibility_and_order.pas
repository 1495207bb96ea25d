unit visibility_and_order;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  protected
    procedure Paint(ACanvas: TObject; const Scale: Double = 1.0); virtual; abstract;
    function Area: Double; virtual; abstract;
  public
    procedure Move(DX, DY: Integer); virtual; abstract;
    function Name: string; virtual;
  end;

  TBox = class(TShape)
  private
    FSide: Integer;
  protected{@}
    function Area: Double; override;
  public
    procedure Resize(N: Integer);
  end;

implementation

function TShape.Name: string;
begin
  Result := 'shape';
end;

function TBox.Area: Double;
begin
  Result := FSide * FSide;
end;

procedure TBox.Resize(N: Integer);
begin
  FSide := N;
end;

end.
