unit delphi_member_named_operator;

{$mode delphi}

interface

type
  TNode = class
  private
    FOperator: string;
    procedure SetOperator(AValue: string);
  public
    procedure Run;
    property Operator: string read FOperator write SetOperator;
  end;

implementation

procedure TNode.SetOperator(AValue: string);
begin
  FOperator := AValue;
end;

procedure TNode.Run;
begin
end;

end.
