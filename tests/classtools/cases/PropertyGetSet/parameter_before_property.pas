unit parameter_before_property;

{$mode objfpc}{$H+}

interface

type
  TParams = class
  private
    FCount: Integer;{@}
  public
    procedure Resize(Count: Integer);
  end;

implementation

procedure TParams.Resize(Count: Integer);
begin
  FCount := Count;
end;

end.
