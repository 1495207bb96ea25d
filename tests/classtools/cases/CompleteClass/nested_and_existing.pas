unit Whole;

{$mode objfpc}{$H+}

interface

type
  TEngine = class{@}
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

procedure TEngine.Start;
begin
end;

end.
