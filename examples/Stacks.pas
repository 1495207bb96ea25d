unit Stacks;

interface

uses Classes;

type
  TStack = class(TObject)
  private
    FItems : TList;
  public
    constructor Create;
    destructor Destroy; override;
    function Pop: Pointer;
    procedure Push(Item: Pointer; Count: Integer); virtual;
  end;

implementation

end.
