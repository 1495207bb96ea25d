unit AddressTaken;

{$mode objfpc}{$H+}

interface

uses Classes;

type
  TForm = class
  private
    FOnClick: TNotifyEvent;
  public
    procedure Clicked(Sender: TObject);{@}
    procedure Wire;
  end;

implementation

procedure TForm.Clicked(Sender: TObject);
begin
end;

procedure TForm.Wire;
begin
  FOnClick := @Clicked;
end;

end.
