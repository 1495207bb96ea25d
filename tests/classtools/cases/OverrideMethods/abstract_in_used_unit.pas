unit abstract_in_used_unit;

{$mode objfpc}{$H+}

interface

uses
  Shapes;

type
  TRoundBox = class(TBox){@}
  end;

implementation

end.
