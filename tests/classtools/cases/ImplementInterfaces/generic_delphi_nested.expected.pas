unit generic_delphi_nested;

{$mode delphi}

interface

type
  IMapper<A, B> = interface
    ['{7E0A1B2C-3D4E-4F50-8162-738495A6B7C9}']
    function Map(const Value: A): B;
  end;

  TConverter = class
  public
    type
      TToText = class(TInterfacedObject, IMapper<Integer, string>)
      public
        function Map(const Value: Integer): string;
      end;
    procedure Run;
  end;

implementation

procedure TConverter.Run;
begin
end;

function TConverter.TToText.Map(const Value: Integer): string;
begin
end;

end.
