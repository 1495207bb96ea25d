unit inherited_accessors;

{$mode objfpc}{$H+}

interface

uses
  Widgets;

type
  TPanel = class(TWidget)
  private
    procedure SetWidth(AValue: Integer);
  public
    property Width: Integer read FWidth write SetWidth;
    property Height: Integer read GetHeight write SetHeight;
  end;

implementation

procedure TPanel.SetWidth(AValue: Integer);
begin
end;

end.
