unit neighbour_in_ifdef;
{$mode objfpc}{$H+}
interface
type
  TSig = class
  public
    procedure Save;
    procedure Flush;
{$ifdef FPC}
    procedure Trace;
{$endif}
  end;
implementation
procedure TSig.Save;
begin
end;
{$ifdef FPC}
procedure TSig.Trace;
begin
end;
{$endif}
procedure TSig.Flush;
begin
end;
end.
