unit ancestor_elsewhere;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  TMyThread = class(TThread){@}
  end;

implementation

end.
