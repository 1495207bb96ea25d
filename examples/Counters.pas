unit Counters;

interface

type
  TCounter = class(TObject)
  private
    FCount : Integer;
  public
    procedure Reset;
  published
  end;

implementation

procedure TCounter.Reset;
begin
  FCount := 0;
end;

end.
