unit implicit_section;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
    procedure Reset;
  private
    FCount: Integer;
    procedure SetCount(AValue: Integer);
  public
    property Count: Integer read FCount write SetCount;
  end;

implementation

procedure TCounter.Reset;
begin
end;

procedure TCounter.SetCount(AValue: Integer);
begin
  FCount := AValue;
end;

end.
