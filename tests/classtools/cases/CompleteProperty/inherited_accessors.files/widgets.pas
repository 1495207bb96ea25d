unit Widgets;

{$mode objfpc}{$H+}

interface

type
  TWidget = class
  private
    FSecret: Integer;
  protected
    FWidth: Integer;
    function GetHeight: Integer; virtual;
    procedure SetHeight(AValue: Integer); virtual;
  end;

implementation

function TWidget.GetHeight: Integer;
begin
  Result := FSecret;
end;

procedure TWidget.SetHeight(AValue: Integer);
begin
  FSecret := AValue;
end;

end.
