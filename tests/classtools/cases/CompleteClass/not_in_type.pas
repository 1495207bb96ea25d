unit Outside;

interface

procedure Go;{@}

implementation

procedure Go;
begin
end;

end.
