unit beside_abstract_overload;
{$mode objfpc}{$H+}
interface
type
  TReader = class
  public
    procedure ReadLine(out S: string); virtual; abstract; overload;
  end;
implementation
function TReader.ReadLine: string;{@}
begin
  ReadLine(Result);
end;
end.
