unit Counters;

{ not for fpc } // the mode comes from the compiler's command line

interface

type
  TCounter = class
  private
    FCount: Integer;
    function GetCount: Integer;
  public
    function Done: Boolean;
    property Count: Integer read GetCount;
  end;

implementation

function TCounter.GetCount: Integer;
begin
  Result := FCount;
end;

function TCounter.Done: Boolean;
begin
  if Result then Exit;
  FCount := 0;
end;

end.
