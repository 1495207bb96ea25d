/*
 * Models the host's menu tree in memory, writes what callers ask of it into a shared log, and lets
 * a test make chosen operations throw or answer null. Logged requests are recorded before they
 * act, so a refused one still shows. Interface pointers are handed out with a reference counted
 * through the base class, which keeps the AddRef and Release lines for the callers' own traffic.
 * The fixture builds the tree, publishes it through ToolServices, and takes everything down in an
 * order that ends with the leak checks.
 */
#include "FakeMenuHost.h"

#include <algorithm>
#include <functional>

#include "WexTestPackage.h"
#include "vcl/SysUtils.h"

std::vector<std::string> TFakeHostLog::Requests() const {
  std::vector<std::string> out;
  for (const std::string& c : Calls) {
    // Lines with arguments end in a parenthesis, so a caption such as "x.Release" is not mistaken
    // for a reference line.
    const bool ref = c.ends_with(".AddRef") || c.ends_with(".Release");
    if (!ref) out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------- items

TFakeMenuItem::TFakeMenuItem(TFakeHostLog& log, std::string name, std::string caption)
    : Caption(std::move(caption)), log_(log), name_(std::move(name)) {}

TFakeMenuItem::~TFakeMenuItem() {
  for (TFakeMenuItem* child : children_) {
    // A child that outlives this item then answers null from GetParent and -1 from GetIndex
    // instead of reaching a destroyed parent.
    child->parent_ = nullptr;
    TInterface::Free(child);
  }
}

// The reference that comes with construction stays with the tree, so the caller must not release
// the result. Nothing is logged, unlike InsertItem.
TFakeMenuItem* TFakeMenuItem::Add(std::string name, std::string caption) {
  auto* child = new TFakeMenuItem(log_, std::move(name), std::move(caption));
  child->parent_ = this;
  children_.push_back(child);
  return child;
}

// With duplicate names the first in depth-first order wins, so a match inside FileMenu comes
// before one in HelpMenu.
TFakeMenuItem* TFakeMenuItem::Find(std::string_view name) {
  if (name_ == name) return this;
  for (TFakeMenuItem* child : children_)
    if (TFakeMenuItem* found = child->Find(name)) return found;
  return nullptr;
}

std::vector<std::string> TFakeMenuItem::ChildNames() const {
  std::vector<std::string> names;
  for (TFakeMenuItem* child : children_) names.push_back(child->name_);
  return names;
}

// Looks at direct children only and takes the first match; an unknown name changes nothing.
void TFakeMenuItem::Remove(std::string_view name) {
  for (auto it = children_.begin(); it != children_.end(); ++it)
    if ((*it)->name_ == name) {
      TFakeMenuItem* child = *it;
      children_.erase(it);
      // Unlinked before the release, which may destroy the child. If a caller still holds it, it
      // lives on as a detached item.
      child->parent_ = nullptr;
      child->TIMenuItemIntf::Release();
      return;
    }
}

void TFakeMenuItem::Click() {
  if (OnClick) OnClick(this);
}

// `op` is the key looked up in Failing, while `text` is the logged line with its arguments.
// Setters call this before they assign, so a failing SetCaption(x) is logged but leaves Caption as
// it was.
void TFakeMenuItem::Call(const std::string& op, const std::string& text) {
  log_.Record(name_ + "." + text);
  if (log_.Failing.contains(op)) throw Exception("host failed: " + op);
}

int TFakeMenuItem::AddRef() {
  log_.Record(name_ + ".AddRef");
  return TIMenuItemIntf::AddRef();
}

int TFakeMenuItem::Release() {
  // Logged before the count falls, because the last release destroys the item and name_ with it.
  log_.Record(name_ + ".Release");
  return TIMenuItemIntf::Release();
}

// Records the request only; the item stays in the tree.
bool TFakeMenuItem::DestroyMenuItem() {
  Call("DestroyMenuItem", "DestroyMenuItem");
  return false;
}

int TFakeMenuItem::GetIndex() {
  Call("GetIndex", "GetIndex");
  // The menu bar and detached items have no position.
  if (!parent_) return -1;
  auto& siblings = parent_->children_;
  // Zero-based among the siblings: in the fixture's tree HelpMenu answers 3.
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

TIMenuItemIntf* TFakeMenuItem::GetItem(int index) {
  // Child would throw on a bad index, so the range is checked first and the caller gets null.
  if (index < 0 || index >= Count()) return nullptr;
  TFakeMenuItem* child = Child(index);
  child->TIMenuItemIntf::AddRef();
  return child;
}

TIMenuItemIntf* TFakeMenuItem::GetParent() {
  Call("GetParent", "GetParent");
  if (!parent_ || log_.AnswerNone.contains("GetParent")) return nullptr;
  parent_->TIMenuItemIntf::AddRef();  // the host's hand-out, not logged as the caller's
  return parent_;
}

bool TFakeMenuItem::SetCaption(const std::string& caption) {
  Call("SetCaption", "SetCaption(" + caption + ")");
  Caption = caption;
  return true;
}

bool TFakeMenuItem::SetFlags(TIMenuFlags mask, TIMenuFlags flags) {
  Call("SetFlags", "SetFlags(" + std::to_string(mask.Bits()) + ", " + std::to_string(flags.Bits()) + ")");
  // Only bits inside the mask change. Starting from bits 6, SetFlags(48, 22) gives 22: bit 16 is
  // set, bit 32 is cleared, and 2 and 4 keep their values.
  Flags = (Flags - mask) + (flags * mask);
  return true;
}

bool TFakeMenuItem::SetGroupIndex(int groupIndex) {
  Call("SetGroupIndex", "SetGroupIndex(" + std::to_string(groupIndex) + ")");
  GroupIndex = groupIndex;
  return true;
}

bool TFakeMenuItem::SetHint(const std::string& hint) {
  Call("SetHint", "SetHint(" + hint + ")");
  Hint = hint;
  return true;
}

bool TFakeMenuItem::SetShortCut(TShortCut shortCut) {
  Call("SetShortCut", "SetShortCut(" + std::to_string(shortCut) + ")");
  ShortCut = shortCut;
  return true;
}

TIMenuItemIntf* TFakeMenuItem::InsertItem(int index, const std::string& caption, const std::string& name,
                                          const std::string& hint, int shortCut, int context, int groupIndex,
                                          TIMenuFlags flags, TIMenuClickEvent onClick) {
  // The index is logged as the caller gave it, before it is fitted to the range below.
  Call("InsertItem", "InsertItem(" + std::to_string(index) + ", " + caption + ", " + name + ", " + hint + ", " +
                         std::to_string(shortCut) + ", " + std::to_string(context) + ", " +
                         std::to_string(groupIndex) + ", " + std::to_string(flags.Bits()) + ")");
  // Answered before the item is made, so the tree stays unchanged.
  if (log_.AnswerNone.contains("InsertItem")) return nullptr;
  auto* item = new TFakeMenuItem(log_, name, caption);
  item->parent_ = this;
  item->Hint = hint;
  item->ShortCut = static_cast<TShortCut>(shortCut);
  item->Context = context;
  item->GroupIndex = groupIndex;
  item->Flags = flags;
  item->OnClick = std::move(onClick);
  // An index outside the range appends: with four children, -1 and 9 both become 4.
  const int at = (index < 0 || index > Count()) ? Count() : index;
  children_.insert(children_.begin() + at, item);
  item->TIMenuItemIntf::AddRef();  // the caller's reference; the tree keeps the first
  return item;
}

// ---------------------------------------------------------------- main menu, tool services

TFakeMainMenu::TFakeMainMenu(TFakeHostLog& log) : log_(log), bar_(new TFakeMenuItem(log, "MainMenu")) {}

TFakeMainMenu::~TFakeMainMenu() { TInterface::Free(bar_); }

int TFakeMainMenu::AddRef() {
  log_.Record("Menu.AddRef");
  return TIMainMenuIntf::AddRef();
}

int TFakeMainMenu::Release() {
  log_.Record("Menu.Release");
  return TIMainMenuIntf::Release();
}

TIMenuItemIntf* TFakeMainMenu::GetMenuItems() {
  bar_->TIMenuItemIntf::AddRef();
  return bar_;
}

TIMenuItemIntf* TFakeMainMenu::FindMenuItem(const std::string& name) {
  log_.Record("FindMenuItem(" + name + ")");
  // Failing is tested before AnswerNone, so an operation in both sets throws.
  if (log_.Failing.contains("FindMenuItem")) throw Exception("host failed: FindMenuItem");
  if (log_.AnswerNone.contains("FindMenuItem")) return nullptr;
  // The search starts at the bar itself, so "MainMenu" finds the bar.
  TFakeMenuItem* item = bar_->Find(name);
  if (item) item->TIMenuItemIntf::AddRef();
  return item;
}

TFakeToolServices::TFakeToolServices(TFakeHostLog& log) : log_(log), menu_(new TFakeMainMenu(log)) {}

TFakeToolServices::~TFakeToolServices() { TInterface::Free(menu_); }

TIMainMenuIntf* TFakeToolServices::GetMainMenu() {
  log_.Record("GetMainMenu");
  if (log_.AnswerNone.contains("GetMainMenu")) return nullptr;
  menu_->TIMainMenuIntf::AddRef();
  return menu_;
}

// ---------------------------------------------------------------- fixture

void TFakeHostTest::SetUp() {
  RegisterWexRun10Resources();
  Registry = std::make_unique<TTempRegistry>();
  // Taken as a baseline so that TearDown judges only the errors of this test.
  referenceErrorsAtStart_ = HostReferenceErrors();
  ASSERT_EQ(LiveHostObjects(), 0) << "a previous test left host objects alive";

  Services = new TFakeToolServices(Log);
  TFakeMenuItem& bar = Services->Menu().Bar();
  bar.Add("FileMenu", "&File")->Add("FileOpenItem", "&Open...");
  bar.Add("EditMenu", "&Edit")->Add("EditUndoItem", "&Undo");
  bar.Add("ToolsMenu", "&Tools");
  TFakeMenuItem* help = bar.Add("HelpMenu", "&Help");
  help->Add("HelpContentsItem", "&Contents");
  help->Add("HelpTopicsItem", "&Topics");
  help->Add("HelpAboutItem", "&About...");
  ToolServices = Services;
  SetExpertRegistrar([this](TIExpert* expert) {
    // The registrar owns the reference it is given: it moves into Experts, or is released on
    // refusal.
    Ref<TIExpert> held = Ref<TIExpert>::Adopt(expert);
    if (RefuseExperts) return false;  // the reference goes back as the holder goes
    Experts.push_back(std::move(held));
    return true;
  });
}

void TFakeHostTest::TearDown() {
  // Experts go first, while ToolServices and the menu still exist for their cleanup.
  Experts.clear();
  // The registrar captures this fixture, so it must not outlive the test.
  SetExpertRegistrar(nullptr);
  ToolServices = nullptr;
  // Freed before the count below, or the tree's own items would appear as leaks.
  TInterface::Free(Services);
  Services = nullptr;
  EXPECT_EQ(LiveHostObjects(), 0) << "host objects left alive";
  EXPECT_EQ(HostReferenceErrors(), referenceErrorsAtStart_) << "a host reference was released twice";
  Registry.reset();
}

TFakeMenuItem& TFakeHostTest::Item(std::string_view name) {
  TFakeMenuItem* item = Services->Menu().Bar().Find(name);
  if (!item) {
    ADD_FAILURE() << "no menu item " << name;
    // The bar stands in so that the reference stays valid after the failure is reported.
    return Services->Menu().Bar();
  }
  return *item;
}

namespace {
// Visits the parent before its children.
void Walk(TFakeMenuItem& item, const std::function<void(TFakeMenuItem&)>& visit) {
  visit(item);
  for (int i = 0; i < item.Count(); ++i) Walk(*item.Child(i), visit);
}
}  // namespace

// Equals TreeItems when the tree alone holds references; a larger sum means a caller still holds
// some. The fresh fixture tree gives 10 for both.
int TFakeHostTest::TreeReferences() {
  int sum = 0;
  Walk(Services->Menu().Bar(), [&](TFakeMenuItem& item) { sum += item.RefCount(); });
  return sum;
}

// The bar counts too: one bar, four menus and five entries make 10.
int TFakeHostTest::TreeItems() {
  int count = 0;
  Walk(Services->Menu().Bar(), [&](TFakeMenuItem&) { ++count; });
  return count;
}
