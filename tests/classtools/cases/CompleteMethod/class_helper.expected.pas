unit Helpers;

{$mode objfpc}{$H+}
{$modeswitch typehelpers}

interface

uses SysUtils;

type
  TIntHelper = type helper for Integer
    function Twice: Integer;
  end;

  TObjectHelper = class helper for TObject
    procedure Describe;
  end;

implementation

procedure TObjectHelper.Describe;
begin
end;

function TIntHelper.Twice: Integer;
begin
end;

end.
