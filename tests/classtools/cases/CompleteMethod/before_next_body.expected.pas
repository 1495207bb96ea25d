unit Order;

{$mode objfpc}{$H+}

interface

type
  TJob = class
  public
    constructor Create;
    procedure Run;
  end;

implementation

uses SysUtils;

var
  Jobs: Integer;

constructor TJob.Create;
begin
end;

{ Runs the job. }
procedure TJob.Run;
begin
  Inc(Jobs);
end;

end.
