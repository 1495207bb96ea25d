unit SharedDeclarationLine;

{$mode objfpc}{$H+}

interface

type
  TPair = class
  public
    procedure A; procedure B;{@}
  end;

implementation

procedure TPair.A;
begin
end;

procedure TPair.B;
begin
end;

end.
