unit fpc_mode_no_result;

{$mode fpc}

interface

type
  PCell = ^TCell;
  TCell = object
  private
    FValue: LongInt;
  public
    property Value: LongInt read GetValue;{@}
  end;

implementation

end.
