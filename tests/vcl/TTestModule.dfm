object Main: TTestModule
  Title = 'The ''main'' one'
  object First: TTestItem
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
    object Nested: TTestItem
      Caption = 'inner'
    end
  end
  object Second: TTestItem
    Tag = -5
  end
  object Extra: TTestItem
  end
end
