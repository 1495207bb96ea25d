unit bare_field_of_another_type;

{$mode objfpc}{$H+}

interface

type
  TOption = (opCase, opQuotes);
  TOptions = set of TOption;

  TMatcher = class
  private
    fModifiers: TOptions;
  public
    property ModifierS: Boolean;{@}
  end;

implementation

end.
