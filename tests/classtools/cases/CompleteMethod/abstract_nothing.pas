unit Abstracts;

{$mode objfpc}{$H+}

interface

type
  TShape = class
  public
    function Area: Double; virtual; abstract;{@}
  end;

implementation

end.
