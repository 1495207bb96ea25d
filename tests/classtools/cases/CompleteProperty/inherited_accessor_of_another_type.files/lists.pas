unit Lists;

{$mode objfpc}{$H+}

interface

type
  TItemList = class
  protected
    function GetItem(Index: Integer): TObject;
    procedure SetItem(Index: Integer; AValue: TObject);
    function GetCount: Integer;
  end;

implementation

function TItemList.GetItem(Index: Integer): TObject;
begin
  Result := nil;
end;

procedure TItemList.SetItem(Index: Integer; AValue: TObject);
begin
end;

function TItemList.GetCount: Integer;
begin
  Result := 0;
end;

end.
