unit nested_type;

{$mode objfpc}{$H+}

interface

type
  TTask = class
  protected
    procedure Execute; virtual; abstract;
  public
    constructor Create; virtual; abstract;
  end;

  TPool = class
  public
    type
      TJob = class(TTask)
      public
        procedure Cancel;{@}
      end;
  public
    procedure Start;
  end;

implementation

procedure TPool.TJob.Cancel;
begin
end;

procedure TPool.Start;
begin
end;

end.
