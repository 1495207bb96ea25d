#pragma once
// Generates Object Pascal units of a given number of lines for benchmarks:
// classes with fields, method declarations, properties and a published
// section, then the routine bodies of most of those methods.
//
// Every class also declares "procedure Reset;" and has a field "FLimit"
// without a property or access methods, and neither has a body anywhere, so
// generating them scans the whole unit. The returned indices point at the
// declarations in the middle class.
//
//   GeneratedUnit u = GenerateUnit(10000);  // u.LineCount == 10000

#include <algorithm>
#include <string>
#include <vector>

struct GeneratedUnit {
  std::string Text;     ///< lines ended by CR LF
  int LineCount = 0;
  int MethodLine = -1;  ///< "    procedure Reset;" of the middle class
  int FieldLine = -1;   ///< "    FLimit : Integer;" of the middle class
};

inline GeneratedUnit GenerateUnit(int lineCount) {
  std::vector<std::string> lines;
  const auto add = [&](std::string line) { lines.push_back(std::move(line)); };

  const auto declareClass = [&](int k) {
    const std::string n = std::to_string(k);
    add("  TItem" + n + " = class(TObject)");
    add("  private");
    add("    FCount : Integer;");
    add("    FName : string;");
    add("    FLimit : Integer;");
    add("    FItems : TList;");
    add("  public");
    add("    constructor Create;");
    add("    destructor Destroy; override;");
    add("    procedure Clear;");
    add("    procedure Reset;");
    add("    function Find(const Key: string; Start: Integer): Integer; virtual;");
    add("    property Count : Integer read FCount write FCount;");
    add("  published");
    add("    property Name : string read FName write FName;");
    add("  end;");
    add("");
  };
  constexpr int kClassLines = 17;
  const auto defineBodies = [&](int k) {
    const std::string c = "TItem" + std::to_string(k);
    const std::string sep = "//" + std::string(77, '-');
    const auto body = [&](const std::string& heading, const std::vector<std::string>& statements) {
      add("");
      add(sep);
      add(heading);
      add("begin");
      for (const auto& s : statements) add("  " + s);
      add("end;");
    };
    body("constructor " + c + ".Create;", {"inherited;", "FItems := TList.Create;"});
    body("destructor " + c + ".Destroy; //  override;", {"FItems.Free;", "inherited;"});
    body("procedure " + c + ".Clear;", {"FItems.Clear;", "FCount := 0;"});
    body("function " + c + ".Find(const Key: string; Start: Integer): Integer; //  virtual;",
         {"Result := Start;", "while (Result < FItems.Count) and (FName <> Key) do Inc(Result);"});
  };
  constexpr int kBodyLines = 4 * 7;

  const std::vector<std::string> head = {"unit Generated;", "", "interface", "", "uses Classes;", "", "type"};
  const std::vector<std::string> middlePart = {"implementation", "", "{$R *.DFM}"};
  const int fixed = static_cast<int>(head.size() + middlePart.size()) + 2;  // "", "end."
  const int classes = std::max(1, (lineCount - fixed) / (kClassLines + kBodyLines));
  const int middle = classes / 2;

  GeneratedUnit unit;
  for (const auto& l : head) add(l);
  for (int k = 0; k < classes; ++k) {
    if (k == middle) {
      unit.FieldLine = static_cast<int>(lines.size()) + 4;
      unit.MethodLine = static_cast<int>(lines.size()) + 10;
    }
    declareClass(k);
  }
  for (const auto& l : middlePart) add(l);
  for (int k = 0; k < classes; ++k) defineBodies(k);
  // Pad to the exact size with comment lines after the last body.
  while (static_cast<int>(lines.size()) < lineCount - 2) add("// padding");
  add("");
  add("end.");

  unit.LineCount = static_cast<int>(lines.size());
  size_t size = 0;
  for (const auto& l : lines) size += l.size() + 2;
  unit.Text.reserve(size);
  for (const auto& l : lines) unit.Text.append(l).append("\r\n");
  return unit;
}
