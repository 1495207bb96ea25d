unit Init;

{$mode objfpc}{$H+}

interface

type
  TLog = class
  public
    destructor Destroy; override;{@}
  end;

implementation

procedure Helper;
begin
end;

initialization
  Helper;
finalization
end.
