unit Counters;

{$mode objfpc}{$H+}

interface

type
  TCounter = class
  private
    FCount: Integer;
    FName: string;
    function GetCount: Integer;
  public
    procedure Reset;
    property Count: Integer read GetCount;
  end;

implementation

function TCounter.GetCount: Integer;
begin
  Result := FCount;
end;

procedure TCounter.Reset;
begin
  FCount := 0;
end;

end.
