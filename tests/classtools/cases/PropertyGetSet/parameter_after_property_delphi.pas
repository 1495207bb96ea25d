unit parameter_after_property_delphi;

{$mode delphi}

interface

type
  TParams = class
  private
    FCount: Integer;{@}
  public
    procedure Resize(Count: Integer);
  protected
    procedure Grow(Count: Integer);
  end;

implementation

procedure TParams.Resize(Count: Integer);
begin
  FCount := Count;
end;

procedure TParams.Grow(Count: Integer);
begin
  FCount := FCount + Count;
end;

end.
