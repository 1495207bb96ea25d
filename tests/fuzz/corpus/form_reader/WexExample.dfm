object WexExample: TFuzzModule
  Comment = 'Creates units and projects from the toolkit''s templates'
  ExpertName = 'Wex Example'
  IDString = 'Wex.Example'
  MenuState = [esEnabled]
  Style = esAddIn
  object NewWexUnit: TFuzzItem
    Caption = 'New Wex &Unit'
    Hint = 'Create a new unit and form from the unit template'
    InsertAction = iaAfter
    InsertName = 'FileNewItem'
    OnClick = ItemClick
  end
  object NewWexProject: TFuzzItem
    Caption = 'New Wex &Project'
    Hint = 'Create a new custom project from the program template'
    InsertAction = iaAfter
    InsertName = 'NewWexUnit'
    OnClick = ItemClick
  end
  object UnitCreator: TWexModuleCreator
    OnModuleCreated = CreatorModuleCreated
  end
  object ProjectCreator: TWexProjectCreator
    Flags = [cpCustom]
    OnModuleCreated = CreatorModuleCreated
  end
end
