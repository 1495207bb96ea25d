unit inherited_from_used_units;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, Shapes;

type
  TMyList = class(TStringList){@}
  protected
    function Get(Index: Integer): string; override;
    procedure Put(Index: Integer; const S: string); override;
  public
    function Add(const S: string): Integer; override;
    procedure Clear; override;
  end;

  TCircle = class(TShape)
  public
    procedure Draw; override;
    function Area(Scale: Double): Double; override;
  end;

implementation

end.
