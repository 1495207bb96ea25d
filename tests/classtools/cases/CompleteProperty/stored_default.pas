unit stored_default;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  TPanelish = class(TPersistent)
  private
    FCaption: string;
  published
    property Caption: string read FCaption write FCaption;
    property Visible: Boolean read FVisible write SetVisible stored IsVisibleStored default True;{@}
  end;

implementation

end.
