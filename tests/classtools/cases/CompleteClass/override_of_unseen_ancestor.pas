unit override_of_unseen_ancestor;
{ not for fpc }

{$mode objfpc}{$H+}

interface

uses
  Gadgets, Nowhere;

type
  TThing = class(TGadget){@}
  public
    procedure Run; override;
    function Size: Integer; override;
  end;

implementation

end.
