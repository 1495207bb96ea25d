unit parameter_named_like_member_delphi;

{$mode delphi}

interface

type
  ISized = interface
    ['{9A8B7C6D-5E4F-4A3B-8C2D-1E0F9A8B7C6D}']
    procedure Resize(Width, Height: Integer);
  end;

  TPanel = class(TInterfacedObject, ISized){@}
  private
    FWidth: Integer;
  public
    property Width: Integer read FWidth;
  end;

implementation

end.
