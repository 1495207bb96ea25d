unit convention_and_bodies;

{$mode delphi}

interface

type
  TShape = class
  private
    FWidth: Integer;
    FHeight: Integer;
    function GetWidth: Integer;
    procedure SetWidth(const AWidth: Integer);
  public
    procedure Draw;
    property Width: Integer read GetWidth write SetWidth;
    property Height: Integer read GetHeight write SetHeight;{@}
  end;

implementation

function TShape.GetWidth: Integer;
begin
  Result := FWidth;
end;

procedure TShape.SetWidth(const AWidth: Integer);
begin
  FWidth := AWidth;
end;

procedure TShape.Draw;
begin
end;

end.
