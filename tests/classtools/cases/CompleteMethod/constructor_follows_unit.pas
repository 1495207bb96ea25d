unit Follow;

{$mode objfpc}{$H+}

interface

uses Classes;

type
  TPanel = class(TComponent)
  public
    constructor Create(AOwner: TComponent); override;{@}
  end;

  TButton = class(TComponent)
  public
    constructor Create(AOwner: TComponent); override;
  end;

implementation

constructor TButton.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
end;

end.
