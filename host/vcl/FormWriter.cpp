// The form writer: the text form of a component and the components it owns.
#include <string>

#include "vcl/Component.h"
#include "vcl/Streaming.h"
#include "vcl/TypeInfo.h"

namespace {

// Turns a component and everything it owns into form text, one nested object block per component.
// WriteObject writes the header, asks ValueText for the value of each stored property and then
// recurses into the owned components, adding to one shared string. The depth passed down sets the
// indentation of blocks and of values that run over several lines. The other two public functions
// give the quoting and the value text on their own.
constexpr const char* kLineEnd = "\r\n";
// Long strings are cut into pieces of this many characters joined by '+'.
constexpr std::size_t kPieceLength = 64;
// Binary data: bytes per line.
constexpr std::size_t kBytesPerLine = 32;

std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

// Bytes from 128 up count as printable and are written unchanged.
bool Printable(unsigned char c) { return c >= 32 && c != 127; }

// Switches between quoted runs and # codes, closing the quote before a code and reopening it
// after: a, CR, LF, b becomes 'a'#13#10'b'. A quote inside a run is doubled, and empty input gives
// '' so that a value is still present.
std::string QuotedPiece(std::string_view s) {
  std::string out;
  bool quoted = false;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (Printable(c)) {
      if (!quoted) out += '\'';
      quoted = true;
      out += ch;
      if (ch == '\'') out += '\'';
    } else {
      if (quoted) out += '\'';
      quoted = false;
      out += '#';
      out += std::to_string(c);
    }
  }
  if (quoted) out += '\'';
  return out.empty() ? "''" : out;
}

// A string value; a long one goes on over several lines at `depth`.
std::string StringValue(std::string_view s, int depth) {
  if (s.size() <= kPieceLength) return QuotedPiece(s);
  std::string out;
  for (std::size_t at = 0; at < s.size(); at += kPieceLength) {
    if (at != 0) out += std::string(" +") + kLineEnd + Indent(depth + 1);
    // Cutting happens before quoting, so a doubled quote or a # code is never split; 100
    // characters give pieces of 64 and 36.
    out += QuotedPiece(s.substr(at, kPieceLength));
  }
  return out;
}

std::string Names(const TPropInfo& prop, long long bits) {
  std::string out = "[";
  bool first = true;
  for (int i = 0; i < prop.NameCount; ++i)
    if ((bits >> i) & 1) {
      if (!first) out += ", ";
      out += prop.Names[i];
      first = false;
    }
  return out + "]";
}

std::string ValueText(const TObject& object, const TPropInfo& prop, int depth) {
  static const char kHex[] = "0123456789ABCDEF";
  switch (prop.Kind) {
    case TPropKind::String:
      return StringValue(prop.GetText(object), depth);
    case TPropKind::Integer:
      return std::to_string(prop.GetOrdinal(object));
    case TPropKind::Boolean:
      return prop.GetOrdinal(object) != 0 ? "True" : "False";
    case TPropKind::Enumeration: {
      const long long v = prop.GetOrdinal(object);
      // A value outside the name table is written as its number, which keeps the index in bounds.
      return v >= 0 && v < prop.NameCount ? prop.Names[v] : std::to_string(v);
    }
    case TPropKind::Set:
      return Names(prop, prop.GetOrdinal(object));
    case TPropKind::Strings: {
      const TStringList lines = prop.GetLines(object);
      std::string out = "(";
      for (int i = 0; i < lines.Count(); ++i) out += kLineEnd + Indent(depth + 1) + StringValue(lines[i], depth + 1);
      return out + ")";
    }
    case TPropKind::Binary: {
      const std::string bytes = prop.GetText(object);
      std::string out = "{";
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % kBytesPerLine == 0) out += kLineEnd + Indent(depth + 1);
        // Unsigned, as a negative char would index kHex below its start.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      return out + "}";
    }
    case TPropKind::Event:
      return prop.GetText(object);
  }
  return {};
}

// The name already stands in the object header; comparing the owner too lets a property called
// Name that another class declares still be written.
bool IsNameProperty(const TPropInfo* p) { return p->Owner == TComponent::StaticClass() && p->Name == "Name"; }

void WriteObject(std::string& out, const TComponent& c, int depth) {
  out += Indent(depth) + "object ";
  if (!c.Name().empty()) out += c.Name() + ": ";
  out += c.ClassName() + kLineEnd;
  for (const TPropInfo* p : c.ClassType()->AllProperties()) {
    if (IsNameProperty(p) || !p->IsStored(c)) continue;
    // A handler that is not a published method has no name to store.
    if (p->Kind == TPropKind::Event && p->GetText(c).empty()) continue;
    out += Indent(depth + 1) + p->Name + " = " + ValueText(c, *p, depth + 1) + kLineEnd;
  }
  for (int i = 0; i < c.ComponentCount(); ++i) WriteObject(out, *c.Components(i), depth + 1);
  out += Indent(depth) + "end" + kLineEnd;
}

}  // namespace

std::string QuotedFormString(std::string_view s) { return QuotedPiece(s); }

std::string PropertyValueText(const TObject& object, const TPropInfo& prop) { return ValueText(object, prop, 0); }

std::string WriteComponentToText(const TComponent& root) {
  std::string out;
  WriteObject(out, root, 0);
  return out;
}
