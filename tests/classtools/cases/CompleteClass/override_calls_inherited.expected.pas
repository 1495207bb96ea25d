unit override_calls_inherited;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  TBase = class
  public
    procedure Run(N: Integer; const Name: string); virtual;
    function Calc(A, B: Integer): Integer; virtual;
    procedure Reset; virtual;
    procedure Draw; virtual; abstract;
  end;

  TDerived = class(TBase)
  public
    procedure Run(N: Integer; const Name: string); override;
    function Calc(A, B: Integer): Integer; override;
    procedure Reset; override;
    procedure Draw; override;
  end;

  TMyList = class(TList)
  protected
    procedure Notify(Ptr: Pointer; Action: TListNotification); override;
  end;

implementation

procedure TBase.Run(N: Integer; const Name: string);
begin
end;

function TBase.Calc(A, B: Integer): Integer;
begin
  Result := A + B;
end;

procedure TBase.Reset;
begin
end;

procedure TMyList.Notify(Ptr: Pointer; Action: TListNotification);
begin
end;

procedure TDerived.Run(N: Integer; const Name: string);
begin
  inherited Run(N, Name);
end;

function TDerived.Calc(A, B: Integer): Integer;
begin
  Result := inherited Calc(A, B);
end;

procedure TDerived.Reset;
begin
  inherited Reset;
end;

procedure TDerived.Draw;
begin
end;

end.
