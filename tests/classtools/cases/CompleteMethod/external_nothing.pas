unit Externals;

{$mode objfpc}{$H+}

interface

type
  TLib = class
  public
    class function Version: Integer; cdecl; external 'libfoo' name 'foo_version';{@}
  end;

implementation

end.
