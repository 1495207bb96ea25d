unit partly_elsewhere;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  TStage = class(TComponent)
  protected
    procedure Run; virtual; abstract;
  end;

  TFirstStage = class(TStage)
  protected
    procedure Run; override;
  end;

implementation

procedure TFirstStage.Run;
begin
end;

end.
