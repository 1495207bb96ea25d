unit Init;

{$mode objfpc}{$H+}

interface

type
  TLog = class
  public
    destructor Destroy; override;
  end;

implementation

procedure Helper;
begin
end;

destructor TLog.Destroy;
begin
  inherited;
end;

initialization
  Helper;
finalization
end.
