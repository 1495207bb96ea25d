unit inherited_accessor_of_another_type;

{$mode objfpc}{$H+}

interface

uses
  Lists;

type
  TThing = class
  end;

  TThings = class(TItemList)
  private
    function GetItem(Index: Integer): TThing;
    procedure SetItem(Index: Integer; AValue: TThing);
  public
    property Items[Index: Integer]: TThing read GetItem write SetItem; default;
    property Count: Integer read GetCount;
  end;

implementation

function TThings.GetItem(Index: Integer): TThing;
begin
end;

procedure TThings.SetItem(Index: Integer; AValue: TThing);
begin
end;

end.
