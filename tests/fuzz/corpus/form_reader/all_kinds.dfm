object Main: TFuzzModule
  Author = 'a''b'#13#10'c'
  MenuState = [esEnabled, esChecked]
  Style = esAddIn
  object First: TFuzzItem
    Caption = 'long' +
      ' string'
    Big = -9223372036854775807
    Small = $7FFF
    ShortCut = 65535
    Checked = True
    RadioItem = False
    Break = mbBarBreak
    States = []
    Lines = (
      'one'
      ''
      #0'x')
    Icon = {
      00 01 FF}
    OnClick = ItemClick
    object Child: TFuzzItem
      Tag = -5
    end
  end
  inherited StavikMenu: TFuzzItem
  end
end
