unit nested_type_properties;

{$mode delphi}

interface

type
  TOuter = class{@}
  public
    type
      TInner = class
      private
        FTag: Integer;
      public
        property Tag: Integer read FTag write SetTag;
      end;
  private
    FInner: TInner;
  public
    property Inner: TInner read GetInner;
  end;

implementation

end.
