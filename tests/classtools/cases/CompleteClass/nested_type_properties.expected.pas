unit nested_type_properties;

{$mode delphi}

interface

type
  TOuter = class
  public
    type
      TInner = class
      private
        FTag: Integer;
        procedure SetTag(AValue: Integer);
      public
        property Tag: Integer read FTag write SetTag;
      end;
  private
    FInner: TInner;
    function GetInner: TInner;
  public
    property Inner: TInner read GetInner;
  end;

implementation

function TOuter.GetInner: TInner;
begin
  Result := FInner;
end;

procedure TOuter.TInner.SetTag(AValue: Integer);
begin
  FTag := AValue;
end;

end.
