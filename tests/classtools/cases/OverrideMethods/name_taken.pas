unit name_taken;

{$mode objfpc}{$H+}

interface

type
  TBase = class
    procedure Draw; virtual; abstract;
  end;

  TOther = class(TBase)
    procedure Draw(Times: Integer);{@}
  end;

implementation

procedure TOther.Draw(Times: Integer);
begin
end;

end.
