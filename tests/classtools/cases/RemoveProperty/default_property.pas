unit DefaultProperty;

{$mode objfpc}{$H+}

interface

type
  TRow = class
  private
    FCells: array of string;
    function GetCell(I: Integer): string;
  public
    property Cells[I: Integer]: string read GetCell; default;{@}
  end;

implementation

function TRow.GetCell(I: Integer): string;
begin
  Result := FCells[I];
end;

end.
