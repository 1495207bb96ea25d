unit array_default;

{$mode objfpc}{$H+}

interface

type
  TNames = class
  private
    FList: array of string;
  public
    property Items[Index: Integer]: string read GetItem write SetItem; default;{@}
  end;

implementation

end.
