unit OverrideNarrowsResult;

{$mode objfpc}{$H+}

interface

type
  TAnimal = class
  public
    function Clone: TAnimal; virtual;
  end;

  TDog = class(TAnimal)
  public
    function Clone: TDog; override;{@}
    procedure Bark;
  end;

implementation

function TAnimal.Clone: TAnimal;
begin
  Result := TAnimal.Create;
end;

function TDog.Clone: TDog;
begin
  Result := TDog.Create;
end;

procedure TDog.Bark;
var
  D: TDog;
begin
  D := Clone;
  D.Free;
end;

end.
