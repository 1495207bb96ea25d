unit AccessorShared;

{$mode delphi}

interface

type
  TRect2 = class
  private
    FSides: array[0..3] of Integer;
    function GetSide(AIndex: Integer): Integer;
  public
    property Top: Integer index 1 read GetSide;
  end;

implementation

function TRect2.GetSide(AIndex: Integer): Integer;
begin
  Result := FSides[AIndex];
end;

end.
