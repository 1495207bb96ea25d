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

  TFirstStage = class(TStage){@}
  end;

implementation

end.
