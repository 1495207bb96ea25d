unit Counters;

{ not for fpc } // the mode comes from the compiler's command line

interface

type
  TCounter = class
  private
    FCount: Integer;{@}
  public
    procedure Done;
  end;

implementation

procedure TCounter.Done;
begin
  { Result is not used here }
  FCount := 0;
end;

end.
