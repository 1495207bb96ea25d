unit properties_every_form;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  TWidget = class(TPersistent)
  private
    FItems: TStringList;
    FName: string;
    FVisible: Boolean;
    class var FLevel: Integer;
    function GetItem(Index: Integer): string;
    procedure SetItem(Index: Integer; AValue: string);
    function GetCoord(AIndex: Integer): Integer;
    procedure SetCoord(AIndex: Integer; AValue: Integer);
    procedure SetName(AValue: string);
    class procedure SetLevel(AValue: Integer); static;
    procedure SetVisible(AValue: Boolean);
    function IsVisibleStored: Boolean;
  public
    procedure Refresh;
    property Items[Index: Integer]: string read GetItem write SetItem; default;
    property Left: Integer index 0 read GetCoord write SetCoord;
    property Top: Integer index 1 read GetCoord write SetCoord;
    property Name: string read FName write SetName;
    class property Level: Integer read FLevel write SetLevel;
  published
    property Visible: Boolean read FVisible write SetVisible stored IsVisibleStored default True;
  end;

implementation

function TWidget.GetItem(Index: Integer): string;
begin
end;

procedure TWidget.SetItem(Index: Integer; AValue: string);
begin
end;

function TWidget.GetCoord(AIndex: Integer): Integer;
begin
end;

procedure TWidget.SetCoord(AIndex: Integer; AValue: Integer);
begin
end;

procedure TWidget.SetName(AValue: string);
begin
  FName := AValue;
end;

class procedure TWidget.SetLevel(AValue: Integer);
begin
  FLevel := AValue;
end;

procedure TWidget.SetVisible(AValue: Boolean);
begin
  FVisible := AValue;
end;

function TWidget.IsVisibleStored: Boolean;
begin
  Result := True;
end;

procedure TWidget.Refresh;
begin
end;

end.
