unit not_a_method;
{$mode objfpc}{$H+}
interface
type
  TSig = class
    FA: Integer;{@}
  end;
implementation
end.
