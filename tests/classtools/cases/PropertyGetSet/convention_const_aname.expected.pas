unit Conventions;

{$mode objfpc}{$H+}

interface

type
  TPerson = class
  private
    FName: string;
    FAge: Integer;
    function ReadAge: Integer;
    procedure WriteAge(const AAge: Integer);
    function ReadName: string;
    procedure WriteName(const AName: string);
  public
    property Name: string read ReadName write WriteName;
    property Age: Integer read ReadAge write WriteAge;
  end;

implementation

function TPerson.ReadAge: Integer;
begin
  Result := FAge;
end;

procedure TPerson.WriteAge(const AAge: Integer);
begin
  FAge := AAge;
end;

function TPerson.ReadName: string;
begin
  Result := FName;
end;

procedure TPerson.WriteName(const AName: string);
begin
  FName := AName;
end;

end.
