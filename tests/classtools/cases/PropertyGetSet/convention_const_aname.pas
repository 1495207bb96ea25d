unit Conventions;

{$mode objfpc}{$H+}

interface

type
  TPerson = class
  private
    FName: string;
    FAge: Integer;{@}
    function ReadName: string;
    procedure WriteName(const AName: string);
  public
    property Name: string read ReadName write WriteName;
  end;

implementation

function TPerson.ReadName: string;
begin
  Result := FName;
end;

procedure TPerson.WriteName(const AName: string);
begin
  FName := AName;
end;

end.
