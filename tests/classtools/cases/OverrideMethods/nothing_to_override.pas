unit nothing_to_override;

{$mode objfpc}{$H+}

interface

type
  TBase = class
    procedure Run; virtual; abstract;
  end;

  TDone = class(TBase){@}
    procedure Run; override;
  end;

implementation

procedure TDone.Run;
begin
end;

end.
