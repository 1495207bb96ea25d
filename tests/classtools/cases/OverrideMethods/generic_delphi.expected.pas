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
    FCount: Integer;
  public
    procedure Visit(const Item: T); override;
    class function Kind: string; override;
  end;

implementation

procedure TCounter<T>.Visit(const Item: T);
begin
end;

class function TCounter<T>.Kind: string;
begin
end;

end.
