unit Counters;

{ not for fpc } // the mode comes from the compiler's command line

interface

type
  TCounter = class
  private
    FCount: Integer;
    function GetCount: Integer;
  public
    procedure Done;
    property Count: Integer read GetCount;
  end;

implementation

function TCounter.GetCount: Integer;
begin
  GetCount := FCount;
end;

procedure TCounter.Done;
begin
  { Result is not used here }
  FCount := 0;
end;

end.
