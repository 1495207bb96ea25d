/*
 * Renders the host's menu tree and its expert records as plain text, appended to one string that
 * the helpers share by reference. The menu text comes from a depth-first walk that writes a node
 * before its children, while the expert text is a flat run of fields. The node handed in as the
 * menu bar is not printed itself; output starts with its children at depth 0.
 */
#include "wexhost/Listings.h"

namespace {

constexpr TIMenuFlags kDefaultMenuFlags{mfEnabled, mfVisible};
// Fixes the order in which differing flags are printed; a flag left out of this list would not
// show up in the listing.
constexpr TIMenuFlag kMenuFlagsInOrder[] = {mfInvalid, mfEnabled, mfVisible, mfChecked,
                                            mfBreak,   mfBarBreak, mfRadioItem};

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

void AppendItems(std::string& out, const TMenuNodeInfo& parent, int depth) {
  for (const TMenuNodeInfo& item : parent.Children) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += item.Name.empty() ? std::string("(unnamed)") : item.Name;
    out += ' ';
    out += Quoted(item.Caption);
    for (TIMenuFlag flag : kMenuFlagsInOrder) {
      const bool set = item.Flags.Contains(flag);
      // An item with only mfVisible and mfChecked set gives " -mfEnabled +mfChecked".
      if (set != kDefaultMenuFlags.Contains(flag)) out += std::string(set ? " +" : " -") + EnumName(flag);
    }
    if (item.NoHandler) out += " (no handler)";
    out += '\n';
    AppendItems(out, item, depth + 1);
  }
}

std::string StateText(TExpertState state) {
  std::string out = "[";
  for (TExpertStateFlag flag : {esEnabled, esChecked}) {
    if (!state.Contains(flag)) continue;
    // The bracket already counts as one character, so a size above 1 means a flag was written
    // before.
    if (out.size() > 1) out += ", ";
    out += EnumName(flag);
  }
  return out + "]";
}

void AppendField(std::string& out, const char* key, const std::string& value) {
  out += key;
  out += ':';
  // An empty value leaves "Author:" with no trailing blank.
  if (!value.empty()) out += ' ' + value;
  out += '\n';
}

}  // namespace

std::string MenuListing(const TMenuNodeInfo& menuBar) {
  std::string out;
  AppendItems(out, menuBar, 0);
  return out;
}

std::string ExpertListing(const std::vector<TExpertInfo>& experts) {
  std::string out;
  for (const TExpertInfo& e : experts) {
    if (!out.empty()) out += '\n';
    AppendField(out, "Name", e.Name);
    AppendField(out, "Author", e.Author);
    AppendField(out, "Comment", e.Comment);
    AppendField(out, "Page", e.Page);
    AppendField(out, "Style", EnumName(e.Style));
    AppendField(out, "State", StateText(e.State));
    AppendField(out, "IDString", e.IDString);
    AppendField(out, "MenuText", e.MenuText);
    AppendField(out, "Package", e.Package);
  }
  return out;
}
