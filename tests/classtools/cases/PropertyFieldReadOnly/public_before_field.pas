unit Sections;

{$mode objfpc}{$H+}

interface

type
  TLate = class
  public
    procedure Run;
  private
    FReady: Boolean;{@}
  end;

implementation

procedure TLate.Run;
begin
end;

end.
