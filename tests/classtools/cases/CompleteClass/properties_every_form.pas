unit properties_every_form;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  TWidget = class(TPersistent){@}
  private
    FItems: TStringList;
  public
    procedure Refresh;
    property Items[Index: Integer]: string read GetItem write SetItem; default;
    property Left: Integer index 0 read GetCoord write SetCoord;
    property Top: Integer index 1 read GetCoord write SetCoord;
    property Name: string;
    class property Level: Integer read FLevel write SetLevel;
  published
    property Visible: Boolean read FVisible write SetVisible stored IsVisibleStored default True;
  end;

implementation

end.
