unit body_in_include_file;

{$mode objfpc}{$H+}

interface

type
  TStack = class
  public
    procedure Push(X: Integer);{@}
  end;

implementation

{$i stack.inc}

end.
