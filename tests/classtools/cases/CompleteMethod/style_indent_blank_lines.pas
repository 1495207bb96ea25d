unit Styled;

{$mode objfpc}{$H+}

interface

type
  TStyled = class
  public
    procedure A;
    procedure B;{@}
    procedure C;
  end;

implementation

procedure TStyled.A;
begin
    WriteLn('a');
end;


procedure TStyled.C;
begin
    WriteLn('c');
end;

end.
