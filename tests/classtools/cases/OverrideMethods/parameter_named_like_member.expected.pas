unit parameter_named_like_member;

{$mode objfpc}{$H+}

interface

type
  TEngine = class
  private
    FConnectString: string;
  public
    function Connect(const ConnectString: string; AConnectString: Integer): Boolean; virtual; abstract;
    property ConnectString: string read FConnectString;
  end;

  TSqlEngine = class(TEngine)
  public
    function Connect(const AAConnectString: string; AConnectString: Integer): Boolean; override;
  end;

implementation

function TSqlEngine.Connect(const AAConnectString: string; AConnectString: Integer): Boolean;
begin
end;

end.
