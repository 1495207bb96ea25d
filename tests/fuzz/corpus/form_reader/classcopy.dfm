object WexAddClass: TFuzzModule
  Author = 'stavik@vantrel.fi'
  Comment = 'Stavik for properties'
  ExpertName = 'WexAddStavik'
  IDString = 'stavik@vantrel.fi.WexAddClass'
  MenuState = [esEnabled]
  Style = esAddIn
  object StavikMenu: TFuzzItem
    Break = mbNone
    Caption = 'S&tavik'
    Checked = False
    GroupIndex = 0
    InsertAction = iaAfter
    InsertName = 'HelpMenu'
    RadioItem = False
    ShortCut = 0
  end
  object Rename: TFuzzItem
    Break = mbNone
    Caption = 'Rena&me'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
  end
  object PropertyDelete: TFuzzItem
    Break = mbNone
    Caption = 'Property De&lete'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
  end
  object Property_read: TFuzzItem
    Break = mbNone
    Caption = 'Property r&ead'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = ItemClick_readClick
  end
  object Property_read_write: TFuzzItem
    Break = mbNone
    Caption = 'Property read wri&te'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = ItemClick_read_writeClick
  end
  object PropertyRead: TFuzzItem
    Break = mbNone
    Caption = 'Property &Read'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = ItemClick
  end
  object Property_readWrite: TFuzzItem
    Break = mbNone
    Caption = 'Property read &Write'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = ItemClick_readWriteClick
  end
  object PropertyReadWrite: TFuzzItem
    Break = mbNone
    Caption = '&Property Read Write'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = ItemClick
  end
  object DeleteMethod: TFuzzItem
    Break = mbNone
    Caption = '&Delete Method'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
  end
  object CopyMethod: TFuzzItem
    Break = mbNone
    Caption = '&Copy Method'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = ItemClick
  end
end
