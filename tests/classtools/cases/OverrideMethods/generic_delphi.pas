unit generic_delphi;

{$mode delphi}

interface

type
  TVisitor<T> = class
  public
    procedure Visit(const Item: T); virtual; abstract;
    class function Kind: string; virtual; abstract;
  end;

  TCounter<T> = class(TVisitor<T>)
  private
    FCount: Integer;{@}
  end;

implementation

end.
