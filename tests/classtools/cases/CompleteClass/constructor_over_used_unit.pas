unit constructor_over_used_unit;

{$mode objfpc}{$H+}

interface

uses
  Shapes;

type
  TCircle = class(TShape){@}
  public
    constructor Create(const AName: string); override;
    constructor CreateSized(ASize: Integer); override;
  end;

implementation

end.
