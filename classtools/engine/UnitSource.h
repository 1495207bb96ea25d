#pragma once
// A unit as the commands read it: its text, its lines and the reader's model,
// with the small lookups every command needs.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/SourceFiles.h"
#include "pascal/Declarations.h"
#include "pascal/EditedRead.h"
#include "pascal/Reader.h"
#include "pascal/Tokens.h"

namespace classtools {

struct TUnitStyle;
class TMethodPairs;

/// Where a unit's text comes from: its file (a path; empty when it has
/// none) and where the files it names are looked for.
struct TSourcePlace {
  std::string file;
  TSearchPaths paths;

  friend bool operator==(const TSourcePlace&, const TSourcePlace&) = default;
};

class TUnitSource {
 public:
  /// Reads `text`; raises pascal::ReadError when the reader cannot follow it.
  /// With a `place`, the include files the text names are followed (found
  /// through SharedSourceFiles) and UsedUnit finds the units it uses.
  explicit TUnitSource(std::string_view text, const pascal::ReadOptions& options = {},
                       std::shared_ptr<const TSourcePlace> place = nullptr);
  /// Becomes the source of `text`, an edit of the text it was read from,
  /// reading again only the declarations the edit touches; `text` must
  /// outlive the source as the first one had to. Raises pascal::ReadError,
  /// unchanged, when `text` does not read (the error a whole read gives);
  /// false, unchanged, when it cannot tell that way (then read it whole).
  bool ReadEdited(std::string_view text);
  ~TUnitSource();
  TUnitSource(const TUnitSource&) = delete;
  TUnitSource& operator=(const TUnitSource&) = delete;

  const pascal::Unit& Model() const { return unit_; }
  /// Where the text comes from; null when the caller named no place.
  const TSourcePlace* Place() const { return place_.get(); }
  /// The unit named `name` that the unit in file `fromFile` (this one's
  /// when empty) uses, found through SharedSourceFiles and read once;
  /// nullopt when there is no place, no such file or the reader cannot
  /// follow it.
  std::optional<TSourceFiles::TFoundUnit> UsedUnit(const pascal::UsedUnit& used,
                                                   const std::string& fromFile = {}) const;
  /// The name of the include file a routine stands in, as its directive
  /// writes it; empty for a routine of the unit's own text.
  std::string IncludeOf(const pascal::Routine& routine) const;
  /// Whether every include file the read followed is as it was then.
  bool IncludesUnchanged() const;
  std::string_view Text() const { return text_; }
  /// The lines of the text; a line end at the text's end starts no line.
  int LineCount() const { return lineCount_; }
  /// Line `line` without its line end; empty outside the text.
  std::string_view Line(int line) const;
  /// The leading blanks and tabs of line `line`.
  std::string Indent(int line) const;
  bool IsBlank(int line) const;
  /// True when the line holds a comment and nothing else (no directive).
  bool IsCommentOnly(int line) const;
  /// True when `range` starts the text of its line (only blanks before it).
  bool StartsLine(const pascal::Range& range) const;
  /// True when nothing but blanks and comments follow `range` on its last line.
  bool EndsLine(const pascal::Range& range) const;

  /// Every token of the text (computed on first use).
  const std::vector<pascal::Token>& Tokens() const;
  /// The routine bodies of the unit by name (made on first use, then shared
  /// by every command on the same source).
  const TBodyIndex& Bodies() const;
  /// Which body belongs to which method declaration (MethodPairs.h), made on
  /// first use and shared by every command on the same source.
  const TMethodPairs& Pairs() const;
  /// The layout of the unit's bodies (TUnitStyle::Of), found on first use:
  /// every command that writes a body asks for it.
  const TUnitStyle& Style() const;
  /// Whether the text may include a file (MayIncludeFiles of IncludedDefines.h),
  /// scanned on first use: every command that finds nothing on its line asks.
  bool MayIncludeFiles() const;
  /// The tokens that start inside `range`, comments and directives left out.
  std::vector<const pascal::Token*> CodeTokensIn(const pascal::Range& range) const;

  /// Whether the unit's syntax is Delphi's (mode delphi or delphiunicode).
  bool DelphiMode() const;
  /// Whether `Result` names a function's result: every mode but FPC, TP and
  /// ISO; an unnamed mode counts as ObjFPC when the unit's bodies use Result.
  bool HasResult() const;
  /// Whether a record may have methods and properties here.
  bool AdvancedRecords() const;
  /// Whether a method's parameters and locals may not repeat a member's name
  /// (every mode but Delphi's).
  bool MembersHideLocals() const { return !DelphiMode(); }

 private:
  // Whether the unit's code names Result (for HasResult where no mode is named).
  bool UsesResult() const;

  std::string_view text_;
  std::shared_ptr<const TSourcePlace> place_;
  pascal::ReadOptions options_;
  pascal::ReadTrail trail_;  // what the read of text_ keeps for reading an edit of it
  pascal::Unit unit_;
  int lineCount_ = 0;  // the read's line index less an empty last line
  mutable std::vector<pascal::Token> tokens_;
  mutable bool tokenized_ = false;
  mutable signed char includes_ = -1;  // MayIncludeFiles: -1 until scanned, then 0 or 1
  mutable signed char usesResult_ = -1;  // HasResult where no mode is named: -1 until looked for, then 0 or 1
  mutable std::unique_ptr<TBodyIndex> bodies_;
  mutable std::unique_ptr<TUnitStyle> style_;  // views unit_: the source is neither copied nor moved
  mutable std::unique_ptr<TMethodPairs> pairs_;
  // The used units found for this text, by file that uses them and name: a
  // command asks for the same ones again and again.
  mutable std::map<std::pair<std::string, std::string>, std::optional<TSourceFiles::TFoundUnit>> usedUnits_;
};

/// Lower-case ASCII copy.
std::string LowerCase(std::string_view s);

}  // namespace classtools
