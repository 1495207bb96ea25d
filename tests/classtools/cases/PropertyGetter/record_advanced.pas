unit Adv;

{$mode objfpc}{$H+}
{$modeswitch advancedrecords}

interface

type
  TCell = record
  private
    FValue: Integer;{@}
  end;

implementation

end.
