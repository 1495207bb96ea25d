unit NestedAfterOuter;

{$mode objfpc}{$H+}

interface

type
  TOuter = class
  public
    type
      TInner = class
        procedure Run;
        procedure Stop;
      end;
    procedure Start;{@}
    procedure Finish;
  end;

implementation

procedure TOuter.TInner.Stop;
begin
end;

procedure TOuter.Finish;
begin
end;

procedure TOuter.TInner.Run;
begin
end;

procedure TOuter.Start;
begin
end;

end.
