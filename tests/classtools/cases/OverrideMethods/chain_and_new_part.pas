unit chain_and_new_part;

{$mode objfpc}{$H+}

interface

type
  TReader = class
  public
    function ReadByte: Byte; virtual; abstract;
    procedure Reset; virtual; abstract;
    procedure Close; virtual; abstract;
  end;

  TBufferedReader = class(TReader)
  public
    procedure Reset; override;
    procedure Close; override; abstract;
  strict protected
    procedure Fill; virtual; abstract;
  end;

  TFileReader = class(TBufferedReader)
    FHandle: THandle;
  end;{@}

implementation

procedure TBufferedReader.Reset;
begin
end;

end.
