unit members_in_include;

{$mode objfpc}{$H+}

interface

type
  TTags = class{@}
  public
{$i tagsintf.inc}
  end;

implementation

end.
