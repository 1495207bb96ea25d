unit included_bodies;

{$mode objfpc}{$H+}
{$i stackdefs.inc}

interface

type
  TStack = class
  private
    FCount: Integer;
  public
    procedure Push(X: Integer);
    function Pop: Integer;
{$ifdef WITH_PEEK}
    function Peek: Integer;
{$endif}
    procedure Clear;
  end;

implementation

{$i stack.inc}

end.
