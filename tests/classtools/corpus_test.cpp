// The commands on real units of the Free Pascal sources, each result
// compiled with fpc: one method body deleted and completed again; every
// body of a class deleted and the class completed; fields turned into
// properties by each property command; a parameter renamed in a declaration
// (or in a body and its uses) and the other side brought in step by Sync
// Signature; a declaration deleted and declared again from its body by
// Declare Method. The unit list is corpus_units.txt;
// a unit that does not compile as it is here is left out. Runs only when
// fpc and the sources (fpc-source-3.2.2) are installed.
//
// The rates are printed and checked against the add-in's targets: Complete
// Method compiles in at least 99% of the cases, Complete Class in 97%, and
// at most 1% of the property commands' edits fail to compile (a refusal is
// no failure there; for the completions it is); at most 1% of the edits of
// Sync Signature and Declare Method fail to compile. A run of the list as it
// stands gives exactly the figures the README states.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/Commands.h"
#include "classtools/engine/TypeLookup.h"
#include "pascal/Reader.h"

namespace fs = std::filesystem;
using classtools::TCommand;

namespace {

const fs::path kSources = "/usr/share/fpcsrc/3.2.2";
// Cases per unit; CLASSTOOLS_CORPUS_SCALE multiplies them, and
// CLASSTOOLS_CORPUS_LIST names another list, for longer runs by hand.
std::size_t Scaled(std::size_t n) {
  const char* scale = std::getenv("CLASSTOOLS_CORPUS_SCALE");
  return scale ? n * static_cast<std::size_t>(std::max(1, std::atoi(scale))) : n;
}
const std::size_t kMethodsPerUnit = Scaled(6);
const std::size_t kClassesPerUnit = Scaled(2);
const std::size_t kFieldsPerUnit = Scaled(3);
const std::size_t kSignaturesPerUnit = Scaled(2);

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ToCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::string> Lines(const std::string& crlf) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < crlf.size()) {
    std::size_t end = crlf.find("\r\n", start);
    if (end == std::string::npos) end = crlf.size();
    lines.push_back(crlf.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The text without the lines [first, last].
std::string WithoutLines(const std::string& text, const std::vector<std::pair<int, int>>& spans) {
  std::vector<std::string> lines = Lines(text);
  std::vector<bool> drop(lines.size(), false);
  for (auto [first, last] : spans)
    for (int i = first; i <= last && i < static_cast<int>(lines.size()); ++i) drop[static_cast<std::size_t>(i)] = true;
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!drop[i]) kept.push_back(lines[i]);
  return Join(kept);
}

// The text with one more constant at the end of its interface part.
std::string WithInterfaceProbe(const std::string& text) {
  try {
    const pascal::Unit model = pascal::ReadUnit(text);
    if (!model.implementationKeyword) return text;
    std::vector<std::string> lines = Lines(text);
    lines.insert(lines.begin() + model.implementationKeyword->begin.line, "const WexCorpusProbe = 0;");
    return Join(lines);
  } catch (const pascal::ReadError&) {
    return text;
  }
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

enum class TKind { Method, Class, Property, Signature };

struct TJob {
  TKind Kind;
  std::string Label;     // unit and what was done, for the failure list
  fs::path Unit;         // the unit's original file
  std::string Text;      // the text to compile; empty for a refusal
  std::string Refusal;
  bool Compiled = false;
};

// Compiles `text` as the unit's file in a folder of its own; include files
// come from the unit's original folder.
bool Compiles(const fs::path& unit, const std::string& text, const fs::path& folder, std::string* log) {
  fs::create_directories(folder);
  const fs::path file = folder / unit.filename();
  std::ofstream(file, std::ios::binary) << text;
  const fs::path output = folder / "fpc.log";
  const std::string command = "cd '" + folder.string() + "' && fpc -vw-n-h-i- '-Fi" + unit.parent_path().string() +
                              "' '-Fu" + folder.string() + "' '-FU" + folder.string() + "' '-FE" + folder.string() +
                              "' '" + file.string() + "' > '" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  if (log) *log = Read(output);
  std::error_code ec;
  fs::remove_all(folder, ec);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Evenly spread picks of `count` out of `n`.
std::vector<std::size_t> Spread(std::size_t n, std::size_t count) {
  std::vector<std::size_t> picks;
  if (n == 0) return picks;
  count = std::min(count, n);
  for (std::size_t i = 0; i < count; ++i) picks.push_back(i * n / count);
  return picks;
}

class TCorpus {
 public:
  void AddUnit(const fs::path& unit) {
    const std::string text = ToCrLf(Read(unit));
    pascal::Unit model;
    try {
      model = pascal::ReadUnit(text);
    } catch (const pascal::ReadError& e) {
      unreadable_.push_back(unit.string() + ": " + e.what());
      return;
    }
    const classtools::TBodyIndex bodies(model);
    AddMethodCases(unit, text, model, bodies);
    AddClassCases(unit, text, model, bodies);
    AddPropertyCases(unit, text, model);
    AddSignatureCases(unit, text, model, bodies);
  }

  std::vector<TJob>& Jobs() { return jobs_; }
  const std::vector<std::string>& Unreadable() const { return unreadable_; }
  const std::vector<std::string>& Skipped() const { return skipped_; }

 private:
  // The lines of a body, with the comment block right above its heading.
  static std::pair<int, int> BodySpan(const pascal::Routine& body) { return {body.range.begin.line, body.range.end.line}; }

  void Add(TKind kind, const fs::path& unit, std::string label, const std::string& text, TCommand command, int line) {
    TJob job{kind, unit.filename().string() + ": " + label, unit, "", "", false};
    // Cutting out a body's lines can cut a comment that goes on after its
    // `end;` in two; such a case says nothing of the commands.
    if (kind != TKind::Property && kind != TKind::Signature) {
      try {
        pascal::ReadUnit(text);
      } catch (const pascal::ReadError& e) {
        skipped_.push_back(job.Label + ": " + e.what());
        return;
      }
    }
    const classtools::TCommandResult r = classtools::RunCommand(command, text, line);
    if (!r.Refusal.empty()) job.Refusal = r.Refusal;
    else job.Text = classtools::ApplyLineEdit(text, r.Edit);
    jobs_.push_back(std::move(job));
  }

  void AddMethodCases(const fs::path& unit, const std::string& text, const pascal::Unit& model,
                      const classtools::TBodyIndex& bodies) {
    struct TPick {
      std::size_t Type;
      const pascal::Method* Method;
      const pascal::Routine* Body;
    };
    std::vector<TPick> candidates;
    for (std::size_t t = 0; t < model.types.size(); ++t)
      for (const pascal::Method& m : model.types[t].methods)
        if (const pascal::Routine* body = bodies.Find(t, m.heading)) candidates.push_back({t, &m, body});
    std::size_t n = 0;
    for (std::size_t i : Spread(candidates.size(), kMethodsPerUnit)) {
      const TPick& p = candidates[i];
      const std::string without = WithoutLines(text, {BodySpan(*p.Body)});
      // Cursor on the heading's first line, its last, and one between, in turns.
      const pascal::Range& r = p.Method->range;
      const int lines[] = {r.begin.line, r.end.line, (r.begin.line + r.end.line) / 2};
      const int line = lines[n++ % 3];
      Add(TKind::Method, unit, model.types[p.Type].name + "." + p.Method->heading.Name(), without,
          TCommand::CompleteMethod, line);
    }
  }

  void AddClassCases(const fs::path& unit, const std::string& text, const pascal::Unit& model,
                     const classtools::TBodyIndex& bodies) {
    std::vector<std::pair<std::size_t, std::vector<std::pair<int, int>>>> candidates;
    for (std::size_t t = 0; t < model.types.size(); ++t) {
      if (!classtools::HasMethodBodies(model.types[t].kind)) continue;
      std::vector<std::pair<int, int>> spans;
      for (const pascal::Method& m : model.types[t].methods)
        if (const pascal::Routine* body = bodies.Find(t, m.heading)) spans.push_back(BodySpan(*body));
      if (spans.size() >= 2) candidates.emplace_back(t, spans);
    }
    for (std::size_t i : Spread(candidates.size(), kClassesPerUnit)) {
      const auto& [t, spans] = candidates[i];
      Add(TKind::Class, unit, model.types[t].name, WithoutLines(text, spans), TCommand::CompleteClass,
          model.types[t].range.begin.line);
    }
  }

  // Fields that name a property not there yet (most fields of finished code
  // have theirs, which only gives refusals).
  static bool NamesNewProperty(const pascal::TypeDecl& type, const pascal::Field& field) {
    const std::string& name = field.names.front();
    if (field.isClassVar || name.size() < 2 || (name[0] != 'F' && name[0] != 'f')) return false;
    for (const pascal::Property& p : type.properties)
      if (pascal::SameName(p.name, name.substr(1))) return false;
    return true;
  }

  void AddPropertyCases(const fs::path& unit, const std::string& text, const pascal::Unit& model) {
    std::vector<std::pair<std::size_t, const pascal::Field*>> candidates;
    for (std::size_t t = 0; t < model.types.size(); ++t)
      if (model.types[t].kind == pascal::TypeKind::Class)
        for (const pascal::Field& f : model.types[t].fields)
          if (NamesNewProperty(model.types[t], f)) candidates.emplace_back(t, &f);
    for (std::size_t i : Spread(candidates.size(), kFieldsPerUnit)) {
      const auto& [t, f] = candidates[i];
      for (TCommand c : {TCommand::PropertyGetSet, TCommand::PropertyFieldSetter, TCommand::PropertyGetter,
                         TCommand::PropertyField, TCommand::PropertyFieldReadOnly})
        Add(TKind::Property, unit, model.types[t].name + "." + f->names.front() + " #" + std::to_string(static_cast<int>(c)),
            text, c, f->range.begin.line);
    }
  }

  // `text` with the identifier `name` in [first, last) written `to`.
  static std::string Renamed(const std::string& text, std::size_t first, std::size_t last, const std::string& name,
                             const std::string& to) {
    std::string out = text.substr(0, first);
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t i = first; i < last;) {
      const bool starts = !word(text[i - 1]) && text[i - 1] != '.' && i + name.size() <= last &&
                          pascal::SameName(std::string_view(text).substr(i, name.size()), name) &&
                          !word(text[i + name.size()]);
      if (starts) {
        out += to;
        i += name.size();
      } else {
        out += text[i++];
      }
    }
    return out + text.substr(last);
  }

  // Methods declared on one line with a body, neither virtual nor an
  // override (a descendant's or ancestor's heading would have to follow)
  // and without default values (which only a declaration holds).
  void AddSignatureCases(const fs::path& unit, const std::string& text, const pascal::Unit& model,
                         const classtools::TBodyIndex& bodies) {
    struct TPick {
      std::size_t Type;
      const pascal::Method* Method;
      const pascal::Routine* Body;
    };
    std::vector<TPick> candidates;
    for (std::size_t t = 0; t < model.types.size(); ++t)
      for (const pascal::Method& m : model.types[t].methods) {
        const pascal::RoutineHeading& h = m.heading;
        if (m.range.begin.line != m.range.end.line || h.Has("virtual") || h.Has("override") || h.Has("dynamic") ||
            h.Has("message") || h.kind == pascal::RoutineKind::Operator)
          continue;
        bool defaults = false;
        for (const pascal::ParameterGroup& g : h.params) defaults = defaults || !g.defaultValue.empty();
        if (defaults) continue;
        if (const pascal::Routine* body = bodies.Find(t, h)) candidates.push_back({t, &m, body});
      }
    for (std::size_t i : Spread(candidates.size(), kSignaturesPerUnit)) {
      const TPick& p = candidates[i];
      const std::string label = model.types[p.Type].name + "." + p.Method->heading.Name();
      if (!p.Method->heading.params.empty() && !p.Body->heading.params.empty()) {
        const pascal::Range& d = p.Method->heading.params.front().range;
        Add(TKind::Signature, unit, label + " renamed in the declaration",
            Renamed(text, d.begin.offset, d.end.offset, p.Method->heading.params.front().names.front(), "WexRenamed"),
            TCommand::SyncSignature, p.Method->range.begin.line);
        const pascal::Range& b = p.Body->range;
        Add(TKind::Signature, unit, label + " renamed in the body",
            Renamed(text, b.begin.offset, b.end.offset, p.Body->heading.params.front().names.front(), "WexRenamed"),
            TCommand::SyncSignature, p.Body->headingRange.begin.line);
      }
      // The declaration's line cut out, when the type keeps a member and the
      // line holds the declaration alone; the body moves up a line with it.
      const std::vector<std::string> lines = Lines(text);
      const std::string& line = lines[static_cast<std::size_t>(p.Method->range.begin.line)];
      const std::size_t used = line.find_last_not_of(" \t");
      if (model.types[p.Type].methods.size() < 2 || p.Method->range.end.column <= static_cast<int>(used)) continue;
      if (p.Body->headingRange.begin.line <= p.Method->range.begin.line) continue;
      Add(TKind::Signature, unit, label + " declared from its body",
          WithoutLines(text, {{p.Method->range.begin.line, p.Method->range.begin.line}}), TCommand::DeclareMethod,
          p.Body->headingRange.begin.line - 1);
    }
  }

  std::vector<TJob> jobs_;
  std::vector<std::string> unreadable_;
  std::vector<std::string> skipped_;
};

void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  const unsigned n = std::max(2u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < n; ++i)
    threads.emplace_back([&] {
      for (std::size_t j; (j = next++) < count;) work(j);
    });
  for (std::thread& t : threads) t.join();
}

}  // namespace

// The corpus figures of the README's ClassTools section.
struct TReadmeFigures {
  int MethodCompiled = -1, MethodCases = -1, ClassCompiled = -1, ClassCases = -1;
  int PropertyCompiled = -1, PropertyEdits = -1, PropertyRefused = -1;
};

// The figures of the README's sentence, its white space folded.
TReadmeFigures ReadmeFigures() {
  std::string text;
  for (char c : Read(CLASSTOOLS_README)) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (!blank) text += c;
    else if (!text.empty() && text.back() != ' ') text += ' ';
  }
  // Each figure of the sentence, after the text right before it.
  TReadmeFigures f;
  const std::pair<const char*, int*> figures[] = {
      {"method body deleted and completed again: ", &f.MethodCompiled},
      {" of ", &f.MethodCases},
      {" compile; all bodies of a class deleted and the class completed: ", &f.ClassCompiled},
      {" of ", &f.ClassCases},
      {"; fields turned into properties by the five commands: ", &f.PropertyCompiled},
      {" of ", &f.PropertyEdits},
      {" edits compile, and ", &f.PropertyRefused},
  };
  std::size_t at = text.find(figures[0].first);
  for (const auto& [before, figure] : figures) {
    const std::string piece = before;
    if (at == std::string::npos || text.compare(at, piece.size(), piece) != 0) {
      ADD_FAILURE() << "the README states no corpus figures in the form this test reads";
      return {};
    }
    at += piece.size();
    std::size_t digits = 0;
    while (at + digits < text.size() && text[at + digits] >= '0' && text[at + digits] <= '9') ++digits;
    *figure = digits ? std::stoi(text.substr(at, digits)) : -1;
    at += digits;
  }
  return f;
}

TEST(Corpus, CompletionsAndPropertiesCompileOnFreePascalUnits) {
  if (!OnPath("fpc")) GTEST_SKIP() << "fpc is not installed";
  if (!fs::exists(kSources)) GTEST_SKIP() << kSources << " (fpc-source-3.2.2) is not installed";

  std::vector<fs::path> units;
  const char* otherList = std::getenv("CLASSTOOLS_CORPUS_LIST");
  std::istringstream list(Read(otherList ? otherList : CLASSTOOLS_CORPUS_LIST));
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') units.push_back(kSources / line);
  ASSERT_FALSE(units.empty());

  char pattern[] = "/tmp/wex-corpus-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path temp = pattern;

  // Only units that compile here as they are, also with a change of their
  // interface: a unit that others of its folder use in a cycle makes fpc
  // rebuild those from source, which fails here for reasons of their own.
  std::vector<char> baseline(units.size(), 0);
  RunInParallel(units.size(), [&](std::size_t i) {
    const std::string text = ToCrLf(Read(units[i]));
    baseline[i] = Compiles(units[i], text, temp / ("base" + std::to_string(i)), nullptr) &&
                  Compiles(units[i], WithInterfaceProbe(text), temp / ("probe" + std::to_string(i)), nullptr);
  });
  TCorpus corpus;
  for (std::size_t i = 0; i < units.size(); ++i)
    if (baseline[i]) corpus.AddUnit(units[i]);
    else std::cout << "left out (does not compile as it is): " << units[i] << "\n";

  std::vector<TJob>& jobs = corpus.Jobs();
  std::mutex logMutex;
  std::vector<std::string> failures;
  RunInParallel(jobs.size(), [&](std::size_t i) {
    TJob& job = jobs[i];
    if (job.Text.empty()) return;
    std::string log;
    job.Compiled = Compiles(job.Unit, job.Text, temp / ("job" + std::to_string(i)), &log);
    if (!job.Compiled) {
      std::istringstream lines(log);
      std::string first, l;
      while (std::getline(lines, l))
        if (l.find("Error") != std::string::npos || l.find("Fatal") != std::string::npos) {
          first = l;
          break;
        }
      std::lock_guard<std::mutex> lock(logMutex);
      failures.push_back(job.Label + ": " + first);
    }
  });
  std::error_code ec;
  fs::remove_all(temp, ec);

  struct TRate {
    int Cases = 0, Compiled = 0, Refused = 0;
  };
  TRate rates[4];
  for (const TJob& job : jobs) {
    TRate& r = rates[static_cast<int>(job.Kind)];
    ++r.Cases;
    r.Compiled += job.Compiled;
    r.Refused += !job.Refusal.empty();
    if (!job.Refusal.empty() && job.Kind != TKind::Property && job.Kind != TKind::Signature) failures.push_back(job.Label + ": refused: " + job.Refusal);
    if (!job.Refusal.empty() && job.Kind == TKind::Signature) std::cout << "refused: " << job.Label << ": " << job.Refusal << "\n";
    if (!job.Refusal.empty() && job.Kind == TKind::Property && std::getenv("CLASSTOOLS_CORPUS_VERBOSE"))
      std::cout << "refused: " << job.Label << ": " << job.Refusal << "\n";
  }
  for (const std::string& u : corpus.Unreadable()) std::cout << "unreadable: " << u << "\n";
  for (const std::string& u : corpus.Skipped()) std::cout << "skipped (the cut left no unit): " << u << "\n";
  std::sort(failures.begin(), failures.end());
  for (const std::string& f : failures) std::cout << "failed: " << f << "\n";
  const char* names[] = {"Complete Method", "Complete Class", "Property commands", "Sync Signature and Declare Method"};
  for (int k = 0; k < 4; ++k)
    std::cout << names[k] << ": " << rates[k].Compiled << " of " << rates[k].Cases << " compiled, " << rates[k].Refused
              << " refused\n";

  const TRate& method = rates[0];
  const TRate& klass = rates[1];
  const TRate& property = rates[2];
  ASSERT_GT(method.Cases, 0);
  EXPECT_GE(method.Compiled * 100, method.Cases * 99) << "Complete Method below 99%";
  EXPECT_GE(klass.Compiled * 100, klass.Cases * 97) << "Complete Class below 97%";
  const int written = property.Cases - property.Refused;
  EXPECT_LE((written - property.Compiled) * 100, written) << "more than 1% of the property edits fail to compile";
  const TRate& signature = rates[3];
  const int synced = signature.Cases - signature.Refused;
  ASSERT_GT(synced, 0);
  EXPECT_LE((synced - signature.Compiled) * 100, synced) << "more than 1% of the signature edits fail to compile";

  if (otherList || std::getenv("CLASSTOOLS_CORPUS_SCALE")) return;  // a run by hand states no README figure
  const TReadmeFigures figures = ReadmeFigures();
  EXPECT_EQ(method.Compiled, figures.MethodCompiled) << "the README's Complete Method figure";
  EXPECT_EQ(method.Cases, figures.MethodCases) << "the README's Complete Method figure";
  EXPECT_EQ(klass.Compiled, figures.ClassCompiled) << "the README's Complete Class figure";
  EXPECT_EQ(klass.Cases, figures.ClassCases) << "the README's Complete Class figure";
  EXPECT_EQ(property.Compiled, figures.PropertyCompiled) << "the README's property figure";
  EXPECT_EQ(written, figures.PropertyEdits) << "the README's property figure";
  EXPECT_EQ(property.Refused, figures.PropertyRefused) << "the README's property figure";
}
