unit index_enumeration;

{$mode objfpc}{$H+}

interface

type
  TSide = (sdLeft,   // the first, and the default
           sdTop = 2, sdRight);

  TBox = class
  private
    FSides: array[0..3] of Integer;
    function GetSide(AIndex: TSide): Integer;
    procedure SetSide(AIndex: TSide; AValue: Integer);
  public
    property Top: Integer index sdTop read GetSide write SetSide; 
  end;

implementation

function TBox.GetSide(AIndex: TSide): Integer;
begin
end;

procedure TBox.SetSide(AIndex: TSide; AValue: Integer);
begin
end;

end.
