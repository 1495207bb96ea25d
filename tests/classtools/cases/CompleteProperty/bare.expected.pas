unit bare;

{$mode objfpc}{$H+}

interface

type
  TPerson = class
  private
    fName: string;
    procedure SetName(AValue: string);
  public
    property Name: string read fName write SetName;
  end;

implementation

procedure TPerson.SetName(AValue: string);
begin
  fName := AValue;
end;

end.
