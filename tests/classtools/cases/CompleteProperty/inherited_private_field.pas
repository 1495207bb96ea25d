unit inherited_private_field;

{$mode objfpc}{$H+}

interface

uses
  Widgets;

type
  TPanel = class(TWidget)
  public
    property Secret: Integer read FSecret;{@}
  end;

implementation

end.
