unit index_shared;

{$mode objfpc}{$H+}

interface

type
  TBox = class
  private
    FCoords: array[0..1] of Integer;
    function GetCoord(AIndex: Integer): Integer;
    procedure SetCoord(AIndex: Integer; AValue: Integer);
  public
    property Left: Integer index 0 read GetCoord write SetCoord;
  end;

implementation

function TBox.GetCoord(AIndex: Integer): Integer;
begin
end;

procedure TBox.SetCoord(AIndex: Integer; AValue: Integer);
begin
end;

end.
