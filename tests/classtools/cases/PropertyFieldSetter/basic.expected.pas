unit Counters;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  private
    FCount: Integer;
    FName: string;
    procedure SetCount(AValue: Integer);
  public
    procedure Reset;
    property Count: Integer read FCount write SetCount;
  end;

implementation

procedure TCounter.SetCount(AValue: Integer);
begin
  FCount := AValue;
end;

procedure TCounter.Reset;
begin
  FCount := 0;
end;

end.
