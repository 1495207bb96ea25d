unit Spacing;

{$mode objfpc}{$H+}

interface

type
  TSink = class
  public
    procedure Add(const Value: string;
      Count: Integer); overload;{@}
  end;

implementation

PROCEDURE tsink.ADD(CONST value:String;count:integer);
begin
end;

end.
