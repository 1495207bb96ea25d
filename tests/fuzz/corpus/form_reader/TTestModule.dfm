object Main: TFuzzModule
  Title = 'The ''main'' one'
  object First: TFuzzItem
    Count = 3
    Caption = 'first'#13#10'line' +
      ' continued'
    Colors = [tcRed, tcBlue]
    Color = tcBlue
    Enabled = False
    ShortCut = 16449
    OnClick = ItemClick
    OnText = TextChange
    Lines = (
      'one'
      'two')
    Icon = {
      0001FF}
    object Nested: TFuzzItem
      Caption = 'inner'
    end
  end
  object Second: TFuzzItem
    Tag = -5
  end
  object Extra: TFuzzItem
  end
end
