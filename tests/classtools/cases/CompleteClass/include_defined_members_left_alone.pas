unit Cursors;

{$i cursors.inc} { not for fpc }

interface

type
  TCursor = class{@}
  public
    procedure First;
{$ifdef SUPPORT_VARIANTS}
    procedure Seek(const Key: Variant);
    procedure SeekText(const Key: Variant);
{$endif}
{$ifdef WINDOWS}
    procedure Locate(Handle: THandle);
{$endif}
  end;

implementation

procedure TCursor.First;
begin
end;

{$ifdef SUPPORT_VARIANTS}
procedure TCursor.SeekText(const Key: Variant);
begin
end;
{$endif}

end.
