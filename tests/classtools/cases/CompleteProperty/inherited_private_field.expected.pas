unit inherited_private_field;

{$mode objfpc}{$H+}

interface

uses
  Widgets;

type
  TPanel = class(TWidget)
  private
    FSecret: Integer;
  public
    property Secret: Integer read FSecret;
  end;

implementation

end.
