unit Adv;

{$mode objfpc}{$H+}
{$modeswitch advancedrecords}

interface

type
  TCell = record
  private
    FValue: Integer;
    function GetValue: Integer;
  public
    property Value: Integer read GetValue;
  end;

implementation

function TCell.GetValue: Integer;
begin
  Result := FValue;
end;

end.
