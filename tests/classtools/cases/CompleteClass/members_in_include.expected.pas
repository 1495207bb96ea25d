unit members_in_include;

{$mode objfpc}{$H+}

interface

type
  TTags = class
  public
{$i tagsintf.inc}
  end;

implementation

function TTags.Tag(S: String): Integer;
begin
end;

function TTags.Tag(Subs: Array of TObject): Integer;
begin
end;

procedure TTags.Fill(const Values: array of const; var Count: Integer);
begin
end;

end.
