unit bare_setter_of_another_type;

{$mode objfpc}{$H+}

interface

type
  TDocument = class
  private
    FText: string;
    procedure SetText(AValue: TObject);
  public
    property Text: string;{@}
  end;

implementation

end.
