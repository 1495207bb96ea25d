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
        procedure Cancel;
        constructor Create; override;
      protected
        procedure Execute; override;
      end;
  public
    procedure Start;
  end;

implementation

procedure TPool.TJob.Cancel;
begin
end;

constructor TPool.TJob.Create;
begin
end;

procedure TPool.TJob.Execute;
begin
end;

procedure TPool.Start;
begin
end;

end.
