// Fuzzes the host's editor buffers through the interfaces that packages use:
// random sequences of writer operations (up to two writers open at once),
// reads through a reader, undo, redo and saves, checked step by step against
// a plain string model of the same edits. The model holds the buffer's text,
// its undo and redo steps as whole texts, the saved state and, per writer,
// the old text it walks. On the way out every host reference must be back.
//
// Input: the file's bytes (up to the first "\xFF\xFF"), then the operations,
// each a code byte and its arguments; the reader's limit and the writer fault
// come from the end.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../support/host_faults.h"
#include "FuzzCheck.h"
#include "ide/IdeHost.h"
#include "ota/ToolsAPI.h"
#include "vcl/Registry.h"

namespace {

std::string gFolder;
TIdeHost* gHost = nullptr;
THostFaultInjection* gFaults = nullptr;   // the reader and writer faults
int gBaseObjects = 0;

// --- The model --------------------------------------------------------------

struct TModelState {
  std::string Text;
  std::uint64_t Id;   // which edit made it; the opened text is 0
};

struct TModelWriter {
  bool Undoable = false;
  std::uint64_t Version = 0;   // the buffer's version it started on
  std::string Old;             // the text it walks
  int Pos = 0;
  int FirstChange = -1;
  int Operations = 0;
  std::string Out;
  bool Failed = false;
  Ref<TIEditWriter> Real;
};

struct TModel {
  TModelState Now;
  std::vector<TModelState> Undo, Redo;
  std::uint64_t NextId = 1, SavedId = 0, Version = 0;
  TLineEndStyle Style = TLineEndStyle::LF;
  int WriterFailAt = -1;

  void Change(std::string text, bool undoable) {
    if (text == Now.Text) return;   // an edit that changes nothing is no step
    if (undoable) Undo.push_back(Now);
    else Undo.clear();
    Redo.clear();
    Now = {std::move(text), NextId++};
    ++Version;
  }
  bool StepBack(std::vector<TModelState>& from, std::vector<TModelState>& to) {
    if (from.empty()) return false;
    to.push_back(Now);
    Now = from.back();
    from.pop_back();
    ++Version;
    return true;
  }

  // A writer's operation moving to `offset`; false when it fails.
  bool Step(TModelWriter& w, int offset) {
    const int number = w.Operations++;
    if (w.Failed || w.Version != Version || number == WriterFailAt || offset < w.Pos ||
        offset > static_cast<int>(w.Old.size())) {
      w.Failed = true;
      return false;
    }
    return true;
  }
  void Complete(TModelWriter& w) {
    if (w.Failed || w.FirstChange < 0 || w.Version != Version) return;
    Change(w.Old.substr(0, w.FirstChange) + w.Out + w.Old.substr(w.Pos), w.Undoable);
  }
};

// Every CR LF, lone CR and lone LF as CR LF; the first one's style, LF when none.
std::string Normalize(const std::string& bytes, TLineEndStyle& style) {
  std::string out;
  bool first = true;
  style = TLineEndStyle::LF;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    TLineEndStyle kind = c == '\n' ? TLineEndStyle::LF : TLineEndStyle::CR;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      kind = TLineEndStyle::CRLF;
      ++i;
    }
    if (first) style = kind;
    first = false;
    out += "\r\n";
  }
  return out;
}

std::string InStyle(const std::string& text, TLineEndStyle style) {
  const std::string end = style == TLineEndStyle::CRLF ? "\r\n" : style == TLineEndStyle::CR ? "\r" : "\n";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += end;
  }
  return out;
}

int LineCount(const std::string& text) {
  int lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') ++lines;
  }
  return lines;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An offset near the writer's position, now and then anywhere (also outside the text).
int PickOffset(FuzzedDataProvider& in, int pos, int size) {
  const auto pick = in.ConsumeIntegral<std::uint8_t>();
  if (pick < 200) return pos + pick % 24 - 2;
  return static_cast<int>(pick % (size + 5)) - 2;
}

void CheckBuffer(const TModel& model, const std::string& path, TIEditorInterface& editor) {
  FUZZ_CHECK(gHost->BufferText(path) == model.Now.Text, "the buffer's text differs from the model");
  FUZZ_CHECK(editor.LinesInBuffer() == LineCount(model.Now.Text), "LinesInBuffer differs from the model");
  FUZZ_CHECK(editor.BufferModified() == (model.Now.Id != model.SavedId), "BufferModified differs from the model");
  FUZZ_CHECK(gHost->CanUndo(path) == !model.Undo.empty(), "CanUndo differs from the model");
  FUZZ_CHECK(gHost->CanRedo(path) == !model.Redo.empty(), "CanRedo differs from the model");
}

void Run(FuzzedDataProvider& in, const std::string& bytes) {
  const std::string file = gFolder + "/unit.pas";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  if (bytes.find('\0') != std::string::npos) {
    // A NUL byte makes it no text file: refused, and nothing is left open.
    bool refused = false;
    try {
      gHost->OpenFile(file);
    } catch (const EFileError&) {
      refused = true;
    }
    FUZZ_CHECK(refused, "a file with a NUL byte was opened");
    FUZZ_CHECK(LiveHostObjects() == gBaseObjects, "host objects left alive after a refused file");
    return;
  }
  const std::string path = gHost->OpenFile(file);

  TModel model;
  model.Now = {Normalize(bytes, model.Style), 0};
  const int readerLimit = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 7) : -1;
  model.WriterFailAt = in.ConsumeIntegralInRange<int>(-4, 4);
  if (model.WriterFailAt < 0) model.WriterFailAt = -1;
  gFaults->Faults().ReaderLimit = readerLimit;
  gFaults->Faults().WriterFailAt = model.WriterFailAt;
  FUZZ_CHECK(gHost->LineEndStyle(path) == model.Style, "the file's line-end style was taken wrongly");

  {
    auto module = Ref<TIModuleInterface>::Adopt(ToolServices->GetModuleInterface(path));
    auto editor = Ref<TIEditorInterface>::Adopt(module->GetEditorInterface());
    FUZZ_CHECK(editor, "no editor for an open file");
    std::optional<TModelWriter> writers[2];
    CheckBuffer(model, path, *editor);

    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
      const auto code = in.ConsumeIntegral<std::uint8_t>();
      std::optional<TModelWriter>& w = writers[code & 1];
      switch ((code >> 1) % 10) {
        case 0: {  // open a writer
          if (w) break;
          TModelWriter n;
          n.Undoable = in.ConsumeBool();
          n.Version = model.Version;
          n.Old = model.Now.Text;
          n.Real = Ref<TIEditWriter>::Adopt(n.Undoable ? editor->CreateUndoableWriter() : editor->CreateWriter());
          FUZZ_CHECK(n.Real, "no writer without a fault");
          w = std::move(n);
          break;
        }
        case 1:
        case 2: {  // CopyTo / DeleteTo
          if (!w) break;
          const bool copy = (code >> 1) % 10 == 1;
          const int offset = PickOffset(in, w->Pos, static_cast<int>(w->Old.size()));
          const bool ok = model.Step(*w, offset);
          if (ok) {
            if (copy && w->FirstChange >= 0) w->Out += w->Old.substr(w->Pos, offset - w->Pos);
            if (!copy && w->FirstChange < 0) w->FirstChange = w->Pos;
            w->Pos = offset;
          }
          FUZZ_CHECK((copy ? w->Real->CopyTo(offset) : w->Real->DeleteTo(offset)) == ok,
                     copy ? "CopyTo answered other than the model" : "DeleteTo answered other than the model");
          if (ok) FUZZ_CHECK(w->Real->CurrentPos() == w->Pos, "CurrentPos differs from the model");
          break;
        }
        case 3: {  // Insert
          if (!w) break;
          std::string text = in.ConsumeRandomLengthString(12);
          text = text.substr(0, text.find('\0'));
          const bool ok = model.Step(*w, w->Pos);
          if (ok) {
            if (w->FirstChange < 0) w->FirstChange = w->Pos;
            w->Out += text;
          }
          FUZZ_CHECK(w->Real->Insert(text.c_str()) == ok, "Insert answered other than the model");
          break;
        }
        case 4:  // release the writer: its edit is applied or abandoned
          if (!w) break;
          model.Complete(*w);
          w->Real.Reset();
          w.reset();
          CheckBuffer(model, path, *editor);
          break;
        case 5: {  // read through a reader
          auto reader = Ref<TIEditReader>::Adopt(editor->CreateReader());
          const int size = static_cast<int>(model.Now.Text.size());
          const int offset = in.ConsumeIntegralInRange<int>(-1, size + 1);
          const int count = in.ConsumeIntegralInRange<int>(-1, 40);
          std::string buffer(41, '\x7f');
          int expected = (offset < 0 || count <= 0 || offset >= size) ? 0 : std::min(count, size - offset);
          if (readerLimit >= 0) expected = std::min(expected, readerLimit);
          const int got = reader->GetText(offset, buffer.data(), count);
          FUZZ_CHECK(got == expected, "GetText answered another count than the model");
          FUZZ_CHECK(got == 0 || buffer.compare(0, got, model.Now.Text, offset, got) == 0,
                     "GetText copied other characters than the model");
          FUZZ_CHECK(buffer.find_first_not_of('\x7f', got) == std::string::npos, "GetText wrote past its count");
          break;
        }
        case 6:
          FUZZ_CHECK(gHost->Undo(path) == model.StepBack(model.Undo, model.Redo), "Undo answered other than the model");
          CheckBuffer(model, path, *editor);
          break;
        case 7:
          FUZZ_CHECK(gHost->Redo(path) == model.StepBack(model.Redo, model.Undo), "Redo answered other than the model");
          CheckBuffer(model, path, *editor);
          break;
        case 8: {  // save
          const bool force = in.ConsumeBool();
          FUZZ_CHECK(gHost->Save(path, force), "saving into a writable folder failed");
          if (force || model.Now.Id != model.SavedId)
            FUZZ_CHECK(ReadFile(file) == InStyle(model.Now.Text, model.Style), "the saved file differs from the model");
          model.SavedId = model.Now.Id;
          CheckBuffer(model, path, *editor);
          break;
        }
        default:
          CheckBuffer(model, path, *editor);
          break;
      }
    }
    for (auto& open : writers)
      if (open) {
        model.Complete(*open);
        open->Real.Reset();
      }
    CheckBuffer(model, path, *editor);
  }
  gFaults->Faults() = THostFaults{};
  gHost->Close(path);
  FUZZ_CHECK(LiveHostObjects() == gBaseObjects, "host objects left alive after the edits");
  FUZZ_CHECK(HostReferenceErrors() == 0, "a host reference was released wrongly");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A memory file system when there is one: saves flush their file.
  std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/wex-fuzz-buffer-XXXXXX"
                                                                   : "/tmp/wex-fuzz-buffer-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  gFolder = pattern;
  SetRegistryFile(gFolder + "/registry.ini");
  gHost = new TIdeHost();   // stays for the whole run, like the IDE
  gHost->Start(THostOptions{gFolder});
  gFaults = new THostFaultInjection();
  gBaseObjects = LiveHostObjects();
  std::atexit([] {
    delete gFaults;
    gHost->Stop();
    delete gHost;
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find("\xFF\xFF");
  const std::string bytes = all.substr(0, cut);
  const std::string rest = cut == std::string::npos ? std::string() : all.substr(cut + 2);
  FuzzedDataProvider in(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
  Run(in, bytes);
  return 0;
}
