unit Nesting;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  private
    FCount: Integer;
  public
    procedure Reset;
    property Count: Integer read FCount write FCount;
  end;

implementation

procedure TCounter.Reset;
begin
  { a comment { nested } Count := 0; }
  FCount := 0;
end;

end.
