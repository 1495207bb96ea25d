unit fitting_getter_used;

{$mode objfpc}{$H+}

interface

type
  TClash = class
  private
    FCount: Integer;{@}
  public
    function GetCount: Integer;
  end;

implementation

function TClash.GetCount: Integer;
begin
  Result := FCount;
end;

end.
