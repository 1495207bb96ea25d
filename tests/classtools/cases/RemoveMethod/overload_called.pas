unit OverloadCalled;

{$mode objfpc}{$H+}

interface

type
  TLog = class
  public
    procedure Add(const S: string); overload;{@}
    procedure Add(N: Integer); overload;
  end;

implementation

procedure TLog.Add(const S: string);
begin
  WriteLn(S);
end;

procedure TLog.Add(N: Integer);
begin
  Add(IntToStr(N));
end;

end.
