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
    function GetHeight: Integer;
    procedure SetHeight(const AHeight: Integer);
  public
    procedure Draw;
    property Width: Integer read GetWidth write SetWidth;
    property Height: Integer read GetHeight write SetHeight;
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

function TShape.GetHeight: Integer;
begin
  Result := FHeight;
end;

procedure TShape.SetHeight(const AHeight: Integer);
begin
  FHeight := AHeight;
end;

procedure TShape.Draw;
begin
end;

end.
