#pragma once
// The expert module: a data module that is an IDE expert.
//
// An expert author derives a class from TWexModule, designs it (its stored
// form keeps its properties and the components on it) and registers it with
// one call:
//
//   TWexModule::CreateAndRegister(WexAddClass);   // WexAddClass: a TWexAddClass* variable
//
// The module hands the IDE its adapter, a THelperExpert, which answers the
// IDE's questions from the module at the time of each call. Ownership: the
// module owns its icon and its components; the adapter owns the module once
// the IDE holds the adapter, and destroys it when the IDE lets go. A module
// destroyed first detaches itself from its adapter; one that was never
// registered also gives back the adapter's only reference.
//
// ExpertName, MenuText and IDString follow the module's name until someone
// sets them to something else; IDString follows composite(Author, Name),
// which is Author + "." + Name, or Name alone for an empty Author. Every
// assignment of Author also stores it as the user's default author, with
// which every new module starts.

#include <memory>
#include <string>
#include <type_traits>

#include "ota/ExptIntf.h"
#include "ota/Interface.h"
#include "toolkit/WexEvents.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

class THelperExpert;

class TWexModule : public TDataModule {
  WEX_CLASS(TWexModule, TDataModule)

  /// First construction phase: an empty icon, a new adapter, the empty
  /// MenuState and the default author (assigned directly, not written back).
  explicit TWexModule(TComponent* owner);
  /// Detaches the adapter (giving its reference back when the module still
  /// holds it), frees the icon, then destroys the components.
  ~TWexModule() override;

  /// Second construction phase. For a class derived from TWexModule outside
  /// the designer: reads the stored forms of its classes below TWexModule
  /// (inserting its menu items), raises EResNotFound "Resource <class> not
  /// found" when there is none, then calls OnCreate; an exception of OnCreate
  /// goes to Application->HandleException and the module is still created.
  void AfterConstruction() override;

  /// The base rename, plus: ExpertName, MenuText (as GetMenuText answers it)
  /// and IDString that followed the old name follow the new one. A rejected
  /// name raises and changes nothing.
  void SetName(const std::string& newName) override;

  const std::string& Author() const { return FAuthor; }
  /// Stores `value` as the default author, every time; an IDString that
  /// followed the old author follows the new one.
  void SetAuthor(const std::string& value);
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& value) { FComment = value; }
  const std::string& ExpertName() const { return FExpertName; }
  void SetExpertName(const std::string& value) { FExpertName = value; }
  /// The module's own icon (borrowed); never nullptr while the module lives.
  TIcon* Icon() const { return FIcon.get(); }
  /// Copies `value` into the module's own icon; the module never keeps `value`.
  void SetIcon(const TIcon* value);
  const std::string& IDString() const { return FIDString; }
  void SetIDString(const std::string& value) { FIDString = value; }
  /// The stored MenuState as DoMenuState adjusts it for this one read.
  TExpertState GetMenuState();
  void SetMenuState(TExpertState value) { FMenuState = value; }
  /// The stored MenuText as DoMenuText adjusts it for this one read.
  std::string GetMenuText();
  void SetMenuText(const std::string& value) { FMenuText = value; }
  const std::string& Page() const { return FPage; }
  void SetPage(const std::string& value) { FPage = value; }
  TExpertStyle Style() const { return FStyle; }
  void SetStyle(TExpertStyle value) { FStyle = value; }

  TNotifyEvent OnExecute;
  TMenuStateEvent OnMenuState;
  TMenuTextEvent OnMenuText;

  /// Creates a module of class `cls` (TWexModule or a descendant) with no
  /// owner through its virtual constructor, stores it in `ref`, then calls
  /// Register. When construction fails, or the IDE refuses the expert, the
  /// module is destroyed, `ref` keeps its old value and nothing stays
  /// registered; a construction error passes on.
  static void CreateAndRegister(TClass cls, TWexModule*& ref);
  /// The same for a variable of a module class: CreateAndRegister(WexAddClass).
  template <class T>
    requires std::is_base_of_v<TWexModule, T>
  static void CreateAndRegister(T*& ref) {
    TWexModule* module = ref;
    CreateAndRegister(T::StaticClass(), module);
    ref = static_cast<T*>(module);
  }

  /// Hands the adapter's reference to the IDE (RegisterLibraryExpert). A
  /// module is registered at most once: later calls answer true and do
  /// nothing. Answers false when the IDE refuses (no IDE running); the module
  /// then keeps its adapter and stays unregistered.
  bool Register();
  /// True once the IDE holds the adapter.
  bool Registered() const { return FRegistered; }
  /// The adapter (borrowed).
  THelperExpert* Adapter() const { return FAdapter; }

  /// composite(A, N): "A.N", or "N" when A is empty. Example: ("Jane", "Expert1") -> "Jane.Expert1"
  static std::string Composite(const std::string& author, const std::string& name);

 protected:
  /// Calls OnExecute with the module as sender, when assigned.
  virtual void DoExecute();
  /// Calls OnMenuState with the module as sender and `state`, when assigned.
  virtual void DoMenuState(TExpertState& state);
  /// Calls OnMenuText with the module as sender and `caption`, when assigned.
  virtual void DoMenuText(std::string& caption);

 private:
  friend class THelperExpert;

  THelperExpert* FAdapter = nullptr;          // lives at least as long as the module
  Ref<THelperExpert> FAdapterRef;             // the module's reference, until Register hands it over
  bool FRegistered = false;
  std::string FAuthor;
  std::string FComment;
  std::string FExpertName;
  std::unique_ptr<TIcon> FIcon;
  std::string FIDString;
  TExpertState FMenuState;
  std::string FMenuText;
  std::string FPage;
  TExpertStyle FStyle = esStandard;
};

/// The expert that the IDE holds for a TWexModule. Each answer is read from
/// the module at the time of the call. Destroying the adapter (the IDE
/// released it) destroys its module. Once the module is gone, the adapter
/// answers empty texts, the empty state, esStandard and no glyph, and
/// Execute does nothing.
class THelperExpert : public TIExpert {
 public:
  explicit THelperExpert(TWexModule* module) : FModule(module) {}

  /// The module (borrowed); nullptr once it is gone.
  TWexModule* Module() const { return FModule; }

  std::string GetName() override;
  std::string GetAuthor() override;
  std::string GetComment() override;
  std::string GetPage() override;
  /// The module icon's handle, which the icon then gives up: the caller owns it.
  HICON GetGlyph() override;
  TExpertStyle GetStyle() override;
  TExpertState GetState() override;
  std::string GetIDString() override;
  std::string GetMenuText() override;
  /// Runs the module's DoExecute.
  void Execute() override;

 protected:
  ~THelperExpert() override;

 private:
  friend class TWexModule;
  TWexModule* FModule;
};
