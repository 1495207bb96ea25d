unit array_default;

{$mode objfpc}{$H+}

interface

type
  TNames = class
  private
    FList: array of string;
    function GetItem(Index: Integer): string;
    procedure SetItem(Index: Integer; AValue: string);
  public
    property Items[Index: Integer]: string read GetItem write SetItem; default;
  end;

implementation

function TNames.GetItem(Index: Integer): string;
begin
end;

procedure TNames.SetItem(Index: Integer; AValue: string);
begin
end;

end.
