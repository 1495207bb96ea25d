unit Counters;

{ not for fpc } // the mode comes from the compiler's command line

interface

type
  TCounter = class
  private
    FCount: Integer;{@}
  public
    function Done: Boolean;
  end;

implementation

function TCounter.Done: Boolean;
begin
  if Result then Exit;
  FCount := 0;
end;

end.
