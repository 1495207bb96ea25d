unit ClassMethod;

{$mode delphi}

interface

type
  TFactory = class
  public
    class procedure Report; static;
  end;

implementation

class procedure TFactory.Report;
begin
end;

end.
