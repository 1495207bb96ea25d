unit NestedClass;

{$mode objfpc}{$H+}

interface

type
  TOuter = class
  public
    type
      TInner = class
        procedure Run;{@}
        procedure Stop;
      end;
    procedure Run;
  end;

implementation

procedure TOuter.TInner.Run;
begin
end;

procedure TOuter.TInner.Stop;
begin
end;

procedure TOuter.Run;
begin
end;

end.
