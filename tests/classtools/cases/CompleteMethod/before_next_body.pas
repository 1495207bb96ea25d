unit Order;

{$mode objfpc}{$H+}

interface

type
  TJob = class
  public
    constructor Create;{@}
    procedure Run;
  end;

implementation

uses SysUtils;

var
  Jobs: Integer;

{ Runs the job. }
procedure TJob.Run;
begin
  Inc(Jobs);
end;

end.
