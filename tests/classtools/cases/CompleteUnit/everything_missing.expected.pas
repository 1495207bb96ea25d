unit everything_missing;

{$mode objfpc}{$H+}

interface

type
  TStack = class
  private
    FCount: Integer;
    procedure SetCount(AValue: Integer);
  public
    procedure Push(P: Pointer);
    function Pop: Pointer;
    property Count: Integer read FCount write SetCount;
  end;

function MakeStack: TStack;
procedure Clear(S: TStack); overload;
procedure Clear(S: TStack; Deep: Boolean); overload;
function Strlen(P: PChar): LongInt; cdecl; external 'c' name 'strlen';

implementation

procedure Helper(N: Integer); forward;

function MakeStack: TStack;
begin
end;

procedure Clear(S: TStack);
begin
  Helper(0);
end;

procedure Clear(S: TStack; Deep: Boolean);
begin
end;

procedure TStack.SetCount(AValue: Integer);
begin
  FCount := AValue;
end;

procedure TStack.Push(P: Pointer);
begin
end;

function TStack.Pop: Pointer;
begin
  Result := nil;
end;

procedure Helper(N: Integer);
begin
end;

end.
