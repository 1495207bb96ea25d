unit ClassMethod;

{$mode delphi}

interface

type
  TFactory = class
  public
    class function Make: TFactory;{@}
    class procedure Report; static;
  end;

implementation

class function TFactory.Make: TFactory;
begin
  Result := TFactory.Create;
end;

class procedure TFactory.Report;
begin
end;

end.
