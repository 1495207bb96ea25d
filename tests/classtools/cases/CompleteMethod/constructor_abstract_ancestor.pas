unit AbstractBase;

{$mode objfpc}{$H+}

interface

type
  TReader = class
  public
    constructor Create; virtual; abstract;
  end;

  TFileReader = class(TReader)
  public
    constructor Create; override;{@}
  end;

procedure Other;

implementation

procedure Other;
begin
end;

end.
