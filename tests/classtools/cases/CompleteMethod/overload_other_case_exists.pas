unit Overloads;

{$mode objfpc}{$H+}

interface

type
  TSink = class
  public
    procedure Add(Value: Integer); overload;
    procedure Add(const Value: string); overload;{@}
  end;

implementation

procedure TSINK.add(value : integer);
begin
end;

end.
