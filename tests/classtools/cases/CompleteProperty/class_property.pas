unit class_property;

{$mode objfpc}{$H+}

interface

type
  TLog = class
  public
    class property Level: Integer read FLevel write SetLevel;{@}
  end;

implementation

end.
