unit Shapes;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  private
    FName: string;
  public
    constructor Create(const AName: string); virtual;
    constructor CreateSized(ASize: Integer); virtual; abstract;
  end;

implementation

constructor TShape.Create(const AName: string);
begin
  FName := AName;
end;

end.
