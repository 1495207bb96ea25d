unit outside_class;

{$mode objfpc}{$H+}

interface

procedure Run;{@}

implementation

procedure Run;
begin
end;

end.
