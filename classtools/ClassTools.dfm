object ClassTools: TClassToolsModule
  Comment = 'Class completion for Object Pascal units'
  ExpertName = 'ClassTools'
  IDString = 'vantrel.ClassTools'
  MenuState = [esEnabled]
  Style = esAddIn
  object ClassToolsMenu: TWexMenuItem
    Break = mbNone
    Caption = 'C&lass'
    Checked = False
    GroupIndex = 0
    InsertAction = iaAfter
    InsertName = 'StavikMenu'
    RadioItem = False
    ShortCut = 0
  end
  object PropertyFieldReadOnly: TWexMenuItem
    Break = mbNone
    Caption = 'Property on the Field, Read &Only'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = PropertyFieldReadOnlyClick
  end
  object PropertyField: TWexMenuItem
    Break = mbNone
    Caption = 'Property on the &Field'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = PropertyFieldClick
  end
  object PropertyGetter: TWexMenuItem
    Break = mbNone
    Caption = 'Property with Getter, &Read Only'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = PropertyGetterClick
  end
  object PropertyFieldSetter: TWexMenuItem
    Break = mbNone
    Caption = 'Property with &Setter'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = PropertyFieldSetterClick
  end
  object PropertyGetSet: TWexMenuItem
    Break = mbNone
    Caption = 'Property with &Getter and Setter'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = PropertyGetSetClick
  end
  object ReorderBodies: TWexMenuItem
    Break = mbNone
    Caption = '&Reorder Bodies'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = ReorderBodiesClick
  end
  object ImplementInterfaces: TWexMenuItem
    Break = mbNone
    Caption = '&Implement Interfaces'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = ImplementInterfacesClick
  end
  object OverrideMethods: TWexMenuItem
    Break = mbNone
    Caption = '&Override Abstract Methods'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = OverrideMethodsClick
  end
  object RemoveProperty: TWexMenuItem
    Break = mbNone
    Caption = 'Remove P&roperty'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = RemovePropertyClick
  end
  object RemoveMethod: TWexMenuItem
    Break = mbNone
    Caption = 'Re&move Method'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = RemoveMethodClick
  end
  object DeclareMethod: TWexMenuItem
    Break = mbNone
    Caption = '&Declare Method'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = DeclareMethodClick
  end
  object SyncSignature: TWexMenuItem
    Break = mbNone
    Caption = '&Sync Signature'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = SyncSignatureClick
  end
  object CompleteUnit: TWexMenuItem
    Break = mbNone
    Caption = 'Complete &Unit'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = CompleteUnitClick
  end
  object CompleteProperty: TWexMenuItem
    Break = mbNone
    Caption = 'Complete &Property'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = CompletePropertyClick
  end
  object CompleteClass: TWexMenuItem
    Break = mbNone
    Caption = 'Complete &Class'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = CompleteClassClick
  end
  object CompleteMethod: TWexMenuItem
    Break = mbNone
    Caption = 'Complete &Method'
    Checked = False
    GroupIndex = 0
    InsertAction = iaChild
    InsertName = 'ClassToolsMenu'
    RadioItem = False
    ShortCut = 0
    OnClick = CompleteMethodClick
  end
end
