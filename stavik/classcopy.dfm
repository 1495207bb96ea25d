object WexAddClass: TWexAddClass
  Author = 'stavik@vantrel.fi'
  Comment = 'Stavik for properties'
  ExpertName = 'WexAddStavik'
  IDString = 'stavik@vantrel.fi.WexAddClass'
  MenuState = [esEnabled]
  Style = esAddIn
  object StavikMenu: TWexMenuItem
    Break = mbNone
    Caption = 'S&tavik'
    Checked = False
    GroupIndex = 0
    InsertAction = iaAfter
    InsertName = 'HelpMenu'
    RadioItem = False
    ShortCut = 0
  end
  object Rename: TWexMenuItem
    Break = mbNone
    Caption = 'Rena&me'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
  end
  object PropertyDelete: TWexMenuItem
    Break = mbNone
    Caption = 'Property De&lete'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
  end
  object Property_read: TWexMenuItem
    Break = mbNone
    Caption = 'Property r&ead'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = Property_readClick
  end
  object Property_read_write: TWexMenuItem
    Break = mbNone
    Caption = 'Property read wri&te'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = Property_read_writeClick
  end
  object PropertyRead: TWexMenuItem
    Break = mbNone
    Caption = 'Property &Read'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = PropertyReadClick
  end
  object Property_readWrite: TWexMenuItem
    Break = mbNone
    Caption = 'Property read &Write'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = Property_readWriteClick
  end
  object PropertyReadWrite: TWexMenuItem
    Break = mbNone
    Caption = '&Property Read Write'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = PropertyReadWriteClick
  end
  object DeleteMethod: TWexMenuItem
    Break = mbNone
    Caption = '&Delete Method'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
  end
  object CopyMethod: TWexMenuItem
    Break = mbNone
    Caption = '&Copy Method'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = CopyMethodClick
  end
end
