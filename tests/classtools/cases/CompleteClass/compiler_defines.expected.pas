unit compiler_defines;

{$mode objfpc}{$H+}

interface

type
  TThing = class(TObject, IUnknown)
  public
    function QueryInterface({$IFDEF FPC_HAS_CONSTREF}constref{$ELSE}const{$ENDIF} IID: TGUID; out Obj): HResult; {$IFNDEF WINDOWS}cdecl{$ELSE}stdcall{$ENDIF};
    function _AddRef: Longint; {$IFNDEF WINDOWS}cdecl{$ELSE}stdcall{$ENDIF};
    function _Release: Longint; {$IFNDEF WINDOWS}cdecl{$ELSE}stdcall{$ENDIF};
  end;

implementation

function TThing.QueryInterface(constref IID: TGUID; out Obj): HResult; cdecl;
begin
end;

function TThing._AddRef: Longint; cdecl;
begin
end;

function TThing._Release: Longint; cdecl;
begin
end;

end.
