unit Forwards;

{$mode delphi}

interface

procedure Show(A: Integer); overload;
procedure Show(const S: string); overload;
procedure Single(A: Integer);

implementation

procedure Run(A: Integer); overload; forward;
procedure Run(const S: string); overload; forward;
procedure Later; forward;

procedure Run(A: Integer);
begin
end;

procedure Show(A: Integer);
begin
end;

procedure Show(const S: string);
begin
end;

procedure Single;
begin
end;

procedure Later;
begin
end;

procedure Run(const S: string);
begin
end;

end.
