#include "stavik/stexp.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "stavik/stexp_internal.h"

// Every test of a line is a substring search on a reference to the line, so
// a scan over the unit reads each byte a bounded number of times and copies
// nothing. Positions follow the Object Pascal runtime (1-based, 0 = absent)
// wherever the result is computed from them, including its clamping rules and
// its fixed deletion counts (1000 and 200 characters).

namespace {

const std::string kEndMarker = "end;";

bool Contains(std::string_view line, std::string_view text) {
  return !text.empty() && line.find(text) != std::string_view::npos;
}

// Pos on a view: the 1-based position of the first `text` in `line`, 0 when absent.
int PosIn(std::string_view line, std::string_view text) {
  if (text.empty()) return 0;
  const size_t at = line.find(text);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

const std::string& Separator() {
  static const std::string separator = "\r\n\r\n//" + std::string(77, '-') + "\r\n";
  return separator;
}

// True when the line, up to its first "//", holds more "(" than ")".
bool OpensMoreThanCloses(std::string_view line) {
  line = line.substr(0, line.find("//"));
  std::ptrdiff_t open = 0;
  for (const char c : line) open += (c == '(') - (c == ')');
  return open > 0;
}

// Records the lines that AddPropertyUnder inserts and takes them out again,
// newest first, unless the edit is committed: a failure in the middle of the
// edit (the second access method's class search can fail once the first one's
// body sits inside the class) leaves the list as it was.
class InsertionLog {
 public:
  explicit InsertionLog(TStrings& lines) : lines_(lines) {}
  InsertionLog(const InsertionLog&) = delete;
  InsertionLog& operator=(const InsertionLog&) = delete;
  ~InsertionLog() {
    if (committed_) return;
    for (auto it = inserted_.rbegin(); it != inserted_.rend(); ++it) lines_.DeleteLines(it->Index, it->Count);
  }

  void Insert(int index, std::string line) {
    lines_.Insert(index, std::move(line));
    inserted_.push_back({index, 1});
  }

  // Inserts a planned method text after its insertion line, in one move of
  // the lines behind it; answers how many lines went in (0 for an empty text).
  int InsertMethod(const TNewMethod& method) {
    if (method.Text.empty()) return 0;
    const int count = lines_.InsertLines(method.InsertLine + 1, method.Text);
    inserted_.push_back({method.InsertLine + 1, count});
    return count;
  }

  void Commit() { committed_ = true; }

 private:
  TStrings& lines_;
  struct TInsertion {
    int Index, Count;
  };
  std::vector<TInsertion> inserted_;
  bool committed_ = false;
};

}  // namespace

// --- Scanning ---------------------------------------------------------------

int upos(const std::string& find, const std::string& in) { return Pos(find, in); }

int FindClassLine(const TStrings& lines, int start) {
  if (start < 0) return -1;
  int n = start;
  for (;;) {
    const std::string_view line = lines.View(n);
    // A head is any line whose first "class" lies behind its first "=".
    const int a = PosIn(line, "class");
    if (a != 0) {
      const int b = PosIn(line, "=");
      if (b > 0 && b < a) return n;
    }
    if (--n < 0) return -1;
    // The start line is never tested for "end;", every line above it is.
    if (Contains(lines.View(n), kEndMarker)) return -1;
  }
}

int FindLastPosFor(const TStrings& lines) {
  if (lines.Count() == 0) return -1;
  int i = lines.Count() - 1;
  int r = -1;
  for (;;) {
    if (lines.View(i).starts_with(kEndMarker)) return i;
    if (--i < 0) return r;
    r = i;
    const std::string_view line = lines.View(i);
    if (Contains(line, "implementation") || Contains(line, "{$R *.DFM}")) return i;
  }
}

int FindLine(const TStrings& lines, const std::string& heading) {
  std::string text = heading;
  if (const int comment = Pos("//", text)) Delete(text, comment, 1000);
  text = Trim(text);
  if (text.empty()) return -1;
  return lines.LastIndexContaining(text);
}

int IsMethod(const std::string& line) {
  if (Contains(line, "procedure")) return 1;
  if (Contains(line, "function")) return 2;
  if (Contains(line, "constructor")) return 3;
  if (Contains(line, "destructor")) return 4;
  return 0;
}

std::string GetClassName(const std::string& line) {
  std::string name = Trim(line);
  if (const int eq = Pos("=", name)) {
    Delete(name, eq, 200);
    name = Trim(name);
  }
  return name;
}

int FindInClass(const TStrings& lines, int start, const std::string& text) {
  const int last = lines.Count() - 1;
  if (start > last) return -1;
  for (int i = start; i <= last; ++i) {
    const std::string_view line = lines.View(i);
    if (Contains(line, text) || Contains(line, kEndMarker)) return i;
  }
  return -1;
}

// --- Method implementations -------------------------------------------------

std::string GetMethod(const TStrings& lines, int index) { return lines[index]; }

std::string MakeFullMethod(const std::string& line, const std::string& className) {
  std::string r = Trim(line);

  // The method name follows the first run of blanks; in a class method it
  // follows the run behind the method keyword instead.
  size_t from = 0;
  if (r.starts_with("class ")) {
    from = 5;
    while (from < r.size() && r[from] == ' ') ++from;
  }
  const size_t blank = r.find(' ', from);
  if (blank == std::string::npos) return r;
  size_t i = blank;
  while (i < r.size() && r[i] == ' ') ++i;
  r.insert(i, className + ".");

  // The heading ends at the first ";" behind the first ")" (the parameter
  // list may hold ";"s of its own), or at the first ";" without one.
  const int a = Pos(")", r);
  int b = Pos(";", r);
  if (b < a) b = a;
  const int c = Pos(";", Copy(r, b, 1000));
  // Trailing directives become a comment when at least two characters
  // follow that ";". Without such a ";" the heading is left as it stands.
  if (c != 0 && static_cast<int>(r.size()) > b + c) Insert(" // ", r, b + c);
  return r;
}

std::string MakeMethod(const std::string& heading, const std::string& body) {
  std::string text;
  switch (IsMethod(heading)) {
    case 1:
      text = Separator() + heading + "\r\nbegin\r\n  " + body + "\r\nend;\r\n\r\n";
      break;
    case 2:
      text = Separator() + heading + "\r\nbegin\r\n  Result := " + body + "\r\nend;\r\n\r\n";
      break;
    case 3:
      text = Separator() + heading + "\r\nbegin\r\n  inherited;\r\n  " + body + "\r\nend;\r\n\r\n";
      break;
    case 4:
      text = Separator() + heading + "\r\nbegin\r\n  " + body + "\r\n  inherited;\r\nend;\r\n\r\n";
      break;
    default:
      break;
  }
  return text;
}

TNewMethod GetNewClassMethod(const TStrings& lines, int index, const std::string& body) {
  const std::string& declaration = lines[index];
  if (IsMethod(declaration) == 0) throw Exception("Must be over method line");
  const int head = FindClassLine(lines, index);
  if (head == -1) throw Exception("Must be inside a class");
  // A parameter list still open at the end of the line goes on over the next
  // lines; a heading cut there would not compile.
  if (OpensMoreThanCloses(declaration)) throw Exception("Method declaration continues on the next line");

  const std::string heading = MakeFullMethod(declaration, GetClassName(lines[head]));
  TNewMethod result;
  result.InsertLine = FindLastPosFor(lines);
  if (FindLine(lines, heading) == -1) result.Text = MakeMethod(heading, body);
  return result;
}

bool AddNewClassMethod(TStrings& lines, int index, const std::string& body) {
  const TNewMethod method = GetNewClassMethod(lines, index, body);
  InsertionLog log(lines);
  const bool inserted = log.InsertMethod(method) > 0;
  log.Commit();
  return inserted;
}

// --- Properties -------------------------------------------------------------

namespace {

// The field line of a property command, as AddPropertyUnder reads it before
// it changes anything.
struct TPropertyField {
  std::string Field;  // a copy: the list changes below
  int Head = -1;      // the class head
  int F = 0;          // 1-based position of the field's "F"
};

TPropertyField PropertyFieldAt(const TStrings& lines, int index) {
  TPropertyField p;
  p.Field = std::string(lines.View(index));
  p.Head = FindClassLine(lines, index);
  if (p.Head == -1) throw Exception("Must be inside a class");
  p.F = Pos("F", p.Field);
  if (p.F == 0) throw Exception("Must be over property attribute starting by F");
  return p;
}

}  // namespace

void CheckPropertyField(const TStrings& lines, int index) { PropertyFieldAt(lines, index); }

bool AddPropertyUnder(TStrings& lines, int index, TAddPropertySet kinds) {
  const TPropertyField at = PropertyFieldAt(lines, index);
  const std::string& field = at.Field;
  const int head = at.Head;
  const int f = at.F;

  const int d = Pos(":", field);
  const std::string name = Trim(Copy(field, f + 1, d - f - 1));
  std::string type = Trim(Copy(field, d + 1, 1000));
  if (const int semicolon = Pos(";", type)) Delete(type, semicolon, 1000);
  const std::string indent = Copy(field, 1, f - 1);

  // Read clauses come before write clauses, whatever the set.
  std::string property = indent + "property " + name + " : " + type;
  if (kinds.Contains(ProRead)) property += " read Get" + name;
  if (kinds.Contains(proFRead)) property += " read F" + name;
  if (kinds.Contains(proWrite)) property += " write Set" + name;
  if (kinds.Contains(proFWrite)) property += " write F" + name;
  property += ";";

  InsertionLog log(lines);
  // Without an "end;" below the head this inserts at -1, which the list refuses.
  const int propertyLine = FindInClass(lines, head, kEndMarker);
  log.Insert(propertyLine, std::move(property));

  // Access methods close the section in front of "published". Without a
  // "published" line the search lands on the end line right behind the new
  // property line; the methods then go in front of the property line, so that
  // they are declared before the property names them.
  int anchor = FindInClass(lines, head, "published");
  if (anchor == propertyLine + 1) anchor = propertyLine;
  int setter = -1;
  if (kinds.Contains(proWrite)) {
    setter = anchor;
    log.Insert(setter, indent + "procedure Set" + name + "(value:" + type + "); virtual;");
    const TNewMethod method = GetNewClassMethod(lines, setter, "F" + name + " := value;");
    const int added = log.InsertMethod(method);
    // A body that went in above the class moved the declaration down.
    if (method.InsertLine + 1 <= setter) setter += added;
  }
  if (kinds.Contains(ProRead)) {
    const int getter = setter != -1 ? setter : anchor;
    log.Insert(getter, indent + "function  Get" + name + " : " + type + "; virtual;");
    log.InsertMethod(GetNewClassMethod(lines, getter, "F" + name + ";"));
  }
  log.Commit();
  return true;
}
