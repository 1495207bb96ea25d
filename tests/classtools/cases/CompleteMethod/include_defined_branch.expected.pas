unit Cursors;

{$i cursors.inc} { not for fpc }

interface

type
  TCursor = class
  public
    procedure First;
{$ifdef SUPPORT_VARIANTS}
    procedure Seek(const Key: Variant);
{$endif}
  end;

implementation

procedure TCursor.First;
begin
end;

procedure TCursor.Seek(const Key: Variant);
begin
end;

end.
