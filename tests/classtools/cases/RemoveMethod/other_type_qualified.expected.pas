unit OtherTypeQualified;

{$mode objfpc}{$H+}

interface

type
  TFirst = class
  public
  end;

  TSecond = class
  public
    class procedure Reset;
    procedure Go;
  end;

implementation

class procedure TSecond.Reset;
begin
end;

procedure TSecond.Go;
begin
  TSecond.Reset;
end;

end.
