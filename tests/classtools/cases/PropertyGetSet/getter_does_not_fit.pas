unit getter_does_not_fit;

{$mode objfpc}{$H+}

interface

type
  TClash = class
  private
    FCount: Integer;{@}
  public
    function GetCount(Scale: Integer): Integer;
  end;

implementation

function TClash.GetCount(Scale: Integer): Integer;
begin
  Result := FCount * Scale;
end;

end.
