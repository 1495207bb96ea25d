unit ancestor_accessor_of_another_type;

{$mode objfpc}{$H+}

interface

type
  TNamed = class
  end;

  TNamedList = class
  private
    function GetI(AIndex: Integer): TNamed;
    procedure SetI(AIndex: Integer; AValue: TNamed);
  public
    property Items[AIndex: Integer]: TNamed read GetI write SetI; default;
  end;

  TField = class(TNamed)
  end;

  TFieldList = class(TNamedList)
  private
    function GetI(AIndex: Integer): TField;
    procedure SetI(AIndex: Integer; AValue: TField);
  public
    property Fields[AIndex: Integer]: TField read GetI write SetI; default;
  end;

implementation

function TNamedList.GetI(AIndex: Integer): TNamed;
begin
  Result := nil;
end;

procedure TNamedList.SetI(AIndex: Integer; AValue: TNamed);
begin
end;

function TFieldList.GetI(AIndex: Integer): TField;
begin
  Result := nil;
end;

procedure TFieldList.SetI(AIndex: Integer; AValue: TField);
begin
end;

end.
