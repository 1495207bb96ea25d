unit template_include_left_alone;

{$mode objfpc}{$H+}
{$macro on}

interface

type
  TIntBox = class
    procedure Clear;
    function Count: Integer;
  end;

  TTextBox = class
    procedure Clear;
    function Count: Integer;
    procedure Trim;
  end;

implementation

{$define boxname:=TIntBox}
{$i boxbody.inc}

{$define boxname:=TTextBox}
{$i boxbody.inc}

procedure TTextBox.Trim;
begin
end;
end.
