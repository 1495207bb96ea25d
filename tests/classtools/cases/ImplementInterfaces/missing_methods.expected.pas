unit missing_methods;

{$mode objfpc}{$H+}

interface

type
  IGreeter = interface
    ['{5C2A4E1F-3B6D-4C8E-9A71-0D2F3E4B5A61}']
    procedure Hello(const Who: string);
    function Name: string;
    procedure Wave(Times: Integer = 1);
  end;

  TGreeter = class(TInterfacedObject, IGreeter)
  private
    FName: string;
  public
    procedure Hello(const Who: string);
    function Name: string;
    procedure Wave(Times: Integer = 1);
  end;

implementation

procedure TGreeter.Hello(const Who: string);
begin
  FName := Who;
end;

function TGreeter.Name: string;
begin
end;

procedure TGreeter.Wave(Times: Integer);
begin
end;

end.
