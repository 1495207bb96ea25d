unit everything_missing;

{$mode objfpc}{$H+}

interface

type
  TStack = class
  private
    FCount: Integer;
  public
    procedure Push(P: Pointer);
    function Pop: Pointer;
    property Count: Integer read FCount write SetCount;
  end;

function MakeStack: TStack;
procedure Clear(S: TStack); overload;
procedure Clear(S: TStack; Deep: Boolean); overload;
function Strlen(P: PChar): LongInt; cdecl; external 'c' name 'strlen';

implementation{@}

procedure Helper(N: Integer); forward;

procedure Clear(S: TStack);
begin
  Helper(0);
end;

function TStack.Pop: Pointer;
begin
  Result := nil;
end;

end.
