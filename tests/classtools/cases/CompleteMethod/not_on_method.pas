unit NoMethod;

{$mode objfpc}{$H+}

interface

type
  TThing = class
    FName: string;{@}
  end;

implementation

end.
