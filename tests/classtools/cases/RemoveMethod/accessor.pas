unit Accessor;

{$mode objfpc}{$H+}

interface

type
  TBox = class
  private
    FSize: Integer;
    function GetSize: Integer;{@}
  public
    property Size: Integer read GetSize;
  end;

implementation

function TBox.GetSize: Integer;
begin
  Result := FSize;
end;

end.
