unit delphi_member_named_operator;

{$mode delphi}

interface

type
  TNode = class{@}
  private
    FOperator: string;
  public
    procedure Run;
    property Operator: string read FOperator write SetOperator;
  end;

implementation

end.
