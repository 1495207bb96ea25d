unit PropertyUsed;

{$mode objfpc}{$H+}

interface

type
  TBox = class
  private
    FSize: Integer;
  public
    property Size: Integer read FSize write FSize;{@}
    procedure Grow;
  end;

implementation

procedure TBox.Grow;
begin
  Size := Size + 1;
end;

end.
