unit conventions_kept;

{$mode objfpc}{$H+}

interface

type
  TCallback = class
  public
    function Call(Code: Integer): Integer; virtual; cdecl; abstract;
    procedure Notify(const Msg: string); overload; virtual; abstract;
    procedure Notify(Code: Integer); overload; virtual; abstract;
  end;

  TLogger = class(TCallback)
  public
    procedure Notify(Code: Integer); overload; override;
    function Call(Code: Integer): Integer; cdecl; override;
    procedure Notify(const Msg: string); overload; override;
  end;

implementation

procedure TLogger.Notify(Code: Integer);
begin
end;

function TLogger.Call(Code: Integer): Integer; cdecl;
begin
end;

procedure TLogger.Notify(const Msg: string);
begin
end;

end.
