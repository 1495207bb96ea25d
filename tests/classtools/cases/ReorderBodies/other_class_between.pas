unit OtherClassBetween;

{$mode objfpc}{$H+}

interface

type
  TA = class{@}
    procedure One;
    procedure Two;
  end;

  TB = class
    procedure Three;
  end;

implementation

procedure TA.Two;
begin
end;

procedure TB.Three;
begin
end;

procedure TA.One;
begin
end;

end.
