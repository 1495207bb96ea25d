unit Externals;

{$mode objfpc}{$H+}

{ not for fpc }
interface

type
  TLib = class
  public
    class function Version: Integer; cdecl; external 'libfoo' name 'foo_version';
  end;

implementation

end.
