unit inherited_from_used_units;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, Shapes;

type
  TMyList = class(TStringList)
  protected
    function Get(Index: Integer): string; override;
    procedure Put(Index: Integer; const S: string); override;
  public
    function Add(const S: string): Integer; override;
    procedure Clear; override;
  end;

  TCircle = class(TShape)
  public
    procedure Draw; override;
    function Area(Scale: Double): Double; override;
  end;

implementation

function TMyList.Get(Index: Integer): string;
begin
  Result := inherited Get(Index);
end;

procedure TMyList.Put(Index: Integer; const S: string);
begin
  inherited Put(Index, S);
end;

function TMyList.Add(const S: string): Integer;
begin
  Result := inherited Add(S);
end;

procedure TMyList.Clear;
begin
  inherited Clear;
end;

procedure TCircle.Draw;
begin
end;

function TCircle.Area(Scale: Double): Double;
begin
  Result := inherited Area(Scale);
end;

end.
