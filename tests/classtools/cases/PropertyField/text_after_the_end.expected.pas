unit Counters;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  private
    FCount: Integer;
    FName: string;
  public
    procedure Reset;
    property Count: Integer read FCount write FCount;
  end;

implementation

procedure TCounter.Reset;
begin
  FCount := 0;
end;

end.
Text after the end is never read: 'a string without its end
