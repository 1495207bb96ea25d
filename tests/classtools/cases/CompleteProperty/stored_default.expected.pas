unit stored_default;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  TPanelish = class(TPersistent)
  private
    FCaption: string;
    FVisible: Boolean;
    procedure SetVisible(AValue: Boolean);
    function IsVisibleStored: Boolean;
  published
    property Caption: string read FCaption write FCaption;
    property Visible: Boolean read FVisible write SetVisible stored IsVisibleStored default True;
  end;

implementation

procedure TPanelish.SetVisible(AValue: Boolean);
begin
  FVisible := AValue;
end;

function TPanelish.IsVisibleStored: Boolean;
begin
  Result := True;
end;

end.
