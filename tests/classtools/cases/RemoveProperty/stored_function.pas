unit StoredFunction;

{$mode objfpc}{$H+}

interface

uses Classes;

type
  TPart = class(TPersistent)
  private
    FTag: Integer;
    function TagStored: Boolean;
  published
    property Tag: Integer read FTag write FTag stored TagStored default 0;{@}
  end;

implementation

// Stored when set.
function TPart.TagStored: Boolean;
begin
  Result := FTag <> 0;
end;

end.
