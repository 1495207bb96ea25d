unit Nested;

{$mode objfpc}{$H+}

interface

type
  TOuter = class
  public
    type
      TInner = class
        procedure Run(A: Integer = 5); virtual; overload;
      end;
    procedure Start;
  end;

implementation

procedure TOuter.Start;
begin
end;

procedure TOuter.TInner.Run(A: Integer);
begin
end;

end.
