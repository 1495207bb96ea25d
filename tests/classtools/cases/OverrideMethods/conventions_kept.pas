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
  end;{@}

implementation

procedure TLogger.Notify(Code: Integer);
begin
end;

end.
