unit ClassVars;

{$mode objfpc}{$H+}

interface

type
  TShared = class
  private
    class var FCount: Integer;{@}
  end;

implementation

end.
