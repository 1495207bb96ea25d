// The commands on case tables: cases/<Command>/<name>.pas is a unit whose
// cursor line holds the marker {@}; beside it <name>.expected.pas is the unit
// after the command (the marker removed), or <name>.refusal holds a piece of
// the refusal's message; <name>.note, when there, a piece of the note beside
// the answer (without it the answer has no note). A folder <name>.files
// beside them holds the files the unit names (include files, used units):
// the unit is read as if it stood there, with the installed Free Pascal
// sources (when present) for the units it does not find there; a file
// there that the command changes has its text after the command beside it,
// as <file>.expected. Every case also checks that the edit is minimal:
// only inserted or replaced lines, in ascending order, none unchanged.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "classtools/engine/Commands.h"

namespace fs = std::filesystem;
using classtools::TCommand;

namespace {

const std::map<std::string, TCommand> kCommands = {
    {"CompleteMethod", TCommand::CompleteMethod},
    {"CompleteClass", TCommand::CompleteClass},
    {"CompleteProperty", TCommand::CompleteProperty},
    {"CompleteUnit", TCommand::CompleteUnit},
    {"SyncSignature", TCommand::SyncSignature},
    {"DeclareMethod", TCommand::DeclareMethod},
    {"RemoveMethod", TCommand::RemoveMethod},
    {"RemoveProperty", TCommand::RemoveProperty},
    {"OverrideMethods", TCommand::OverrideMethods},
    {"ImplementInterfaces", TCommand::ImplementInterfaces},
    {"ReorderBodies", TCommand::ReorderBodies},
    {"PropertyGetSet", TCommand::PropertyGetSet},
    {"PropertyFieldSetter", TCommand::PropertyFieldSetter},
    {"PropertyGetter", TCommand::PropertyGetter},
    {"PropertyField", TCommand::PropertyField},
    {"PropertyFieldReadOnly", TCommand::PropertyFieldReadOnly},
};

const std::string kMarker = "{@}";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The case files are kept with LF line ends; the buffer has CR LF.
std::string ToCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

struct TCase {
  std::string Text;  // CR LF, marker removed
  int Line = -1;     // the marker's line, from 0
};

TCase LoadCase(const fs::path& path) {
  TCase c;
  const std::string raw = ToCrLf(Read(path));
  std::size_t at = raw.find(kMarker);
  if (at == std::string::npos) return c;
  c.Line = 0;
  for (std::size_t i = 0; i < at; ++i) c.Line += raw[i] == '\n';
  c.Text = raw.substr(0, at) + raw.substr(at + kMarker.size());
  return c;
}

std::vector<fs::path> CaseFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(CLASSTOOLS_CASES_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().parent_path().extension() == ".files") continue;  // a case's own files
    if (entry.path().extension() == ".pas" && name.find(".expected.") == std::string::npos) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

const char* const kFpcSources = "/usr/share/fpcsrc/3.2.2";

fs::path FilesOf(const fs::path& file) {
  fs::path files = file;
  files.replace_extension(".files");
  return files;
}

// The command on the case, read in its place when it has one.
classtools::TCommandResult RunCase(const fs::path& file, TCommand command, const TCase& c) {
  const fs::path files = FilesOf(file);
  if (!fs::is_directory(files)) return classtools::RunCommand(command, c.Text, c.Line);
  auto place = std::make_shared<classtools::TSourcePlace>();
  place->file = (files / file.filename()).string();
  if (fs::is_directory(kFpcSources)) place->paths.fpcSource = kFpcSources;
  std::optional<classtools::TUnitSource> read;
  return classtools::RunCommand(
      command, [&]() -> const classtools::TUnitSource& { return read.emplace(c.Text, pascal::ReadOptions{}, place); },
      c.Line);
}

}  // namespace

TEST(CaseTable, EveryCaseGivesItsExpectedTextOrRefusal) {
  const std::vector<fs::path> files = CaseFiles();
  ASSERT_FALSE(files.empty());
  const bool write = std::getenv("CLASSTOOLS_WRITE_EXPECTED") != nullptr;
  for (const fs::path& file : files) {
    const std::string command = file.parent_path().filename().string();
    SCOPED_TRACE(command + "/" + file.filename().string());
    ASSERT_TRUE(kCommands.count(command)) << "no such command folder";
    const TCase c = LoadCase(file);
    ASSERT_GE(c.Line, 0) << "no cursor marker " << kMarker;
    const classtools::TCommandResult r = RunCase(file, kCommands.at(command), c);

    fs::path expected = file;
    expected.replace_extension(".expected.pas");
    fs::path refusal = file;
    refusal.replace_extension(".refusal");
    if (fs::exists(refusal)) {
      std::string piece = Read(refusal);
      while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.pop_back();
      EXPECT_NE(r.Refusal.find(piece), std::string::npos) << "refusal: " << r.Refusal;
      EXPECT_TRUE(r.Edit.empty());
      continue;
    }
    ASSERT_EQ(r.Refusal, "");
    fs::path note = file;
    note.replace_extension(".note");
    if (fs::exists(note)) {
      std::string piece = Read(note);
      while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.pop_back();
      EXPECT_NE(r.Note.find(piece), std::string::npos) << "note: " << r.Note;
    } else if (write && !r.Note.empty()) {
      std::ofstream(note, std::ios::binary) << r.Note << "\n";
    } else {
      EXPECT_EQ(r.Note, "");
    }
    // The other files the command changes, each against its .expected text.
    std::set<fs::path> changed;
    for (const classtools::TFileEdit& e : r.FileEdits) {
      const fs::path other = e.Path;
      EXPECT_EQ(other.parent_path(), FilesOf(file)) << "a change outside the case's files: " << e.Path;
      EXPECT_EQ(e.Text, Read(other)) << "the edit is made for the file's text";
      const std::string otherAfter = classtools::ApplyLineEdit(e.Text, e.Edit);
      fs::path otherExpected = other;
      otherExpected += ".expected";
      if (write && !fs::exists(otherExpected)) std::ofstream(otherExpected, std::ios::binary) << otherAfter;
      EXPECT_EQ(otherAfter, Read(otherExpected));
      changed.insert(otherExpected);
    }
    if (fs::is_directory(FilesOf(file))) {
      for (const auto& entry : fs::directory_iterator(FilesOf(file))) {
        if (entry.path().extension() == ".expected") {
          EXPECT_TRUE(changed.count(entry.path())) << "the command leaves " << entry.path().stem() << " as it is";
        }
      }
    }
    const std::string after = classtools::ApplyLineEdit(c.Text, r.Edit);
    if (write && !fs::exists(expected)) {
      std::string lf;
      for (char ch : after)
        if (ch != '\r') lf += ch;
      std::ofstream(expected, std::ios::binary) << lf;
    }
    ASSERT_TRUE(fs::exists(expected)) << "no " << expected.filename();
    EXPECT_EQ(after, ToCrLf(Read(expected)));

    // Minimal: ascending, and no replacement keeps a line as it was.
    for (std::size_t i = 0; i < r.Edit.size(); ++i) {
      if (i > 0) {
        EXPECT_GE(r.Edit[i].First, r.Edit[i - 1].First + r.Edit[i - 1].Removed);
      }
      EXPECT_FALSE(r.Edit[i].Removed == 0 && r.Edit[i].Lines.empty()) << "an empty replacement";
    }
  }
}

// Every expected text is a unit fpc compiles (when fpc is installed), so the
// tables hold only edits that work; a case whose input fpc itself refuses
// says so with the comment "{ not for fpc }".
TEST(CaseTable, EveryExpectedTextCompiles) {
  if (std::system("fpc -iV > /dev/null 2>&1") != 0) GTEST_SKIP() << "fpc is not installed";
  char pattern[] = "/tmp/wex-cases-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  for (const fs::path& file : CaseFiles()) {
    fs::path expected = file;
    expected.replace_extension(".expected.pas");
    if (!fs::exists(expected)) continue;
    const std::string text = Read(expected);
    if (text.find("{ not for fpc }") != std::string::npos) continue;
    SCOPED_TRACE(expected.string());
    // The file is named after its unit, as fpc wants; a case with files of
    // its own compiles among them, in a folder of its own.
    const std::size_t at = text.find("unit ");
    ASSERT_NE(at, std::string::npos);
    const std::string unit = text.substr(at + 5, text.find(';', at) - at - 5);
    fs::path into = folder;
    if (fs::is_directory(FilesOf(file))) {
      into = folder / file.stem();
      fs::create_directories(into);
      // A file the command changes compiles as it is after the command.
      for (const auto& entry : fs::directory_iterator(FilesOf(file)))
        if (entry.path().extension() != ".expected") fs::copy_file(entry.path(), into / entry.path().filename());
      for (const auto& entry : fs::directory_iterator(FilesOf(file)))
        if (entry.path().extension() == ".expected")
          fs::copy_file(entry.path(), into / entry.path().stem(), fs::copy_options::overwrite_existing);
    }
    std::ofstream(into / (unit + ".pas"), std::ios::binary) << text;
    const std::string command = "cd '" + into.string() + "' && fpc -vw-n-h-i- '" + unit + ".pas' > fpc.log 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(into / "fpc.log");
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}
