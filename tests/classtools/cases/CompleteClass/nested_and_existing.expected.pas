unit Whole;

{$mode objfpc}{$H+}

interface

type
  TEngine = class
  public
    type
      TPart = class
        procedure Fit;
      end;
    constructor Create;
    destructor Destroy; override;
    procedure Start; virtual;
    procedure Stop; virtual; abstract;
    function Speed: Integer;
  end;

implementation

constructor TEngine.Create;
begin
end;

destructor TEngine.Destroy;
begin
  inherited;
end;

procedure TEngine.Start;
begin
end;

function TEngine.Speed: Integer;
begin
end;

procedure TEngine.TPart.Fit;
begin
end;

end.
