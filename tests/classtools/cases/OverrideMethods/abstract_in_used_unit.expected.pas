unit abstract_in_used_unit;

{$mode objfpc}{$H+}

interface

uses
  Shapes;

type
  TRoundBox = class(TBox)
  protected
    procedure Resize(Factor: Double); override;
  end;

implementation

procedure TRoundBox.Resize(Factor: Double);
begin
end;

end.
