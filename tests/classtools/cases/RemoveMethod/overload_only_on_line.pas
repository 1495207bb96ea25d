unit OverloadOnlyOnLine;

{$mode objfpc}{$H+}

interface

type
  TLog = class
  public
    procedure Add(const S: string); overload;
    procedure Add(N: Integer); overload;{@}
    procedure Add(N: Integer; const S: string); overload;
  end;

implementation

procedure TLog.Add(const S: string);
begin
  WriteLn(S);
end;

procedure TLog.Add(N: Integer);
begin
  WriteLn(N);
end;

procedure TLog.Add(N: Integer; const S: string);
begin
  WriteLn(N, S);
end;

end.
