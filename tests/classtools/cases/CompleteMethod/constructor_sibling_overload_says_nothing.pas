unit Accel;

{$mode objfpc}{$H+}

interface

uses Resource;

type
  TAccelResource = class(TAbstractResource)
  public
    constructor Create; override;
    constructor Create(AType, AName: TResourceDesc); override;{@}
  end;

implementation

constructor TAccelResource.Create;
begin
  inherited Create;
end;

end.
