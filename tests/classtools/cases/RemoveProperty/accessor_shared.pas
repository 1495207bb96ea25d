unit AccessorShared;

{$mode delphi}

interface

type
  TRect2 = class
  private
    FSides: array[0..3] of Integer;
    function GetSide(AIndex: Integer): Integer;
    procedure SetSide(AIndex: Integer; AValue: Integer);
  public
    property Left: Integer index 0 read GetSide write SetSide;{@}
    property Top: Integer index 1 read GetSide;
  end;

implementation

function TRect2.GetSide(AIndex: Integer): Integer;
begin
  Result := FSides[AIndex];
end;

procedure TRect2.SetSide(AIndex: Integer; AValue: Integer);
begin
  FSides[AIndex] := AValue;
end;

end.
