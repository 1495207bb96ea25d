unit end_on_header_line;

{$mode objfpc}{$H+}

interface

type
  TBase = class
    procedure Draw; virtual; abstract;
  end;

  TOther = class(TBase) end;{@}

implementation

end.
