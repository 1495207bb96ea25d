unit override_of_unseen_ancestor;
{ not for fpc }

{$mode objfpc}{$H+}

interface

uses
  Gadgets, Nowhere;

type
  TThing = class(TGadget)
  public
    procedure Run; override;
    function Size: Integer; override;
  end;

implementation

procedure TThing.Run;
begin
end;

function TThing.Size: Integer;
begin
end;

end.
