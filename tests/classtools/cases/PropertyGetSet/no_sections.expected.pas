unit Bare;

{$mode objfpc}{$H+}

interface

type
  TBare = class
    FSize: Int64;
  private
    function GetSize: Int64;
    procedure SetSize(AValue: Int64);
  public
    property Size: Int64 read GetSize write SetSize;
  end;

implementation

function TBare.GetSize: Int64;
begin
  Result := FSize;
end;

procedure TBare.SetSize(AValue: Int64);
begin
  FSize := AValue;
end;

end.
