unit Components;

{$mode objfpc}{$H+}

interface

uses Classes;

type
  TWidget = class(TComponent)
  public
    constructor Create(
      AOwner: TComponent
    ); override;
  end;

implementation

constructor TWidget.Create(AOwner: TComponent);
begin
end;

end.
