unit Nesting;

{$mode delphi}{$H+}

interface

type
  TCounter = class
  private
    FCount: Integer;{@}
  public
    procedure Reset;
  end;

implementation

procedure TCounter.Reset;
begin
  { a comment { nested } Count := 0; }
  FCount := 0;
end;

end.
