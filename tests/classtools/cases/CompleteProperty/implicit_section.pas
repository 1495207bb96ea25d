unit implicit_section;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
    procedure Reset;
    property Count: Integer read FCount write SetCount;{@}
  end;

implementation

procedure TCounter.Reset;
begin
end;

end.
