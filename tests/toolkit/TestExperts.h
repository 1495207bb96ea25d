#pragma once
// Expert modules of the toolkit's tests. Their stored forms are registered
// per test with RegisterTestForm("TTESTEXPERT", ...), so one class serves
// every form; TFormlessExpert never has one.

#include <string>
#include <vector>

#include "toolkit/Wex.h"

class TTestExpert : public TWexModule {
  WEX_CLASS(TTestExpert, TWexModule)
  explicit TTestExpert(TComponent* owner) : TWexModule(owner) {}

  // Published fields: the stored menu items land here.
  TWexMenuItem* TopItem = nullptr;
  TWexMenuItem* FirstItem = nullptr;
  TWexMenuItem* SecondItem = nullptr;
  TWexMenuItem* ThirdItem = nullptr;
  TWexMenuItem* BadItem = nullptr;
  TWexMenuItem* PlainItem = nullptr;

  // Published methods that stored events bind to.
  void ItemClick(TObject* sender) { Clicks.push_back(sender); }
  void ModuleCreated(TObject* sender) { Created.push_back(sender); }
  void CreateFails(TObject*) { throw Exception("create handler failed"); }
  void Executed(TObject* sender) { Executions.push_back(sender); }
  void AddChecked(TObject*, TExpertState& state) { state.Include(esChecked); }
  void StarText(TObject*, std::string& caption) { caption = "*" + caption; }

  std::vector<TObject*> Clicks, Created, Executions;
};

class TFormlessExpert : public TWexModule {
  WEX_CLASS(TFormlessExpert, TWexModule)
  explicit TFormlessExpert(TComponent* owner) : TWexModule(owner) {}
};
