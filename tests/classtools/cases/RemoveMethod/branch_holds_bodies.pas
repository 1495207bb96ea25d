unit BranchHoldsBodies;

{$mode objfpc}{$H+}

interface

type
  TStore = class
  public
    procedure Save;{@}
    procedure Load;
  end;

implementation

procedure TStore.Save;
{$ifdef STORE_FAST}
begin
end;

procedure TStore.Load;
begin
end;
{$else}
begin
end;
{$endif}

end.
