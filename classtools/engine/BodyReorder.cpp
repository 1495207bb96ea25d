#include "classtools/engine/BodyReorder.h"

#include <algorithm>

#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/LineBlocks.h"
#include "classtools/engine/MethodBody.h"
#include "classtools/engine/NameUses.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

struct TPlacedBody {
  const pascal::Routine* Body = nullptr;
  std::string Name;  // "TOuter.TInner.Run"
  TLineBlock Block;
};

class TReorder {
 public:
  explicit TReorder(const TUnitSource& source) : source_(source), unit_(source.Model()) {}

  // The bodies of type `typeIndex` in its declaration order, then those of its nested types.
  void Collect(std::size_t typeIndex) {
    const pascal::TypeDecl& type = unit_.types[typeIndex];
    if (HasMethodBodies(type.kind)) {
      for (const pascal::Method* m : MethodsInOrder(type)) {
        const pascal::Routine* body = source_.Bodies().Find(typeIndex, m->heading);
        const std::string name = QualifiedMemberName(unit_, typeIndex, m->heading.Name());
        if (!body) {
          if (NeedsBody(unit_, typeIndex, m->heading) && missing_.empty()) missing_ = name;
          continue;
        }
        if (std::any_of(order_.begin(), order_.end(), [&](const TPlacedBody& b) { return b.Body == body; })) continue;
        order_.push_back({body, name, BodyBlock(source_, *body, "body of " + name)});
      }
    }
    for (std::size_t nested : type.nestedTypes) Collect(nested);
  }

  TCommandResult Run(std::size_t typeIndex) {
    Collect(typeIndex);
    const std::string& typeName = unit_.types[typeIndex].name;
    if (!missing_.empty())
      if (const int include = IncludeInImplementation(source_); include >= 0)
        return Refuse("The body of " + missing_ + " is not in the unit: it may stand in the file included on " +
                      LineName(include) + ", which Reorder Bodies cannot move");
    if (order_.size() < 2) return EditResult({});
    std::vector<const TPlacedBody*> placed;
    for (const TPlacedBody& b : order_) placed.push_back(&b);
    std::sort(placed.begin(), placed.end(),
              [](const TPlacedBody* a, const TPlacedBody* b) { return a->Block.First < b->Block.First; });
    std::vector<int> firsts;
    for (const TPlacedBody* b : placed) firsts.push_back(b->Block.First);
    if (const int inside = FirstInConditional(source_, firsts); inside >= 0) {
      const auto at = std::find(firsts.begin(), firsts.end(), inside) - firsts.begin();
      return Refuse("The body of " + placed[static_cast<std::size_t>(at)]->Name + " on " +
                    LinesName(placed[static_cast<std::size_t>(at)]->Block) +
                    " stands in a conditional region ({$ifdef}): reorder it by hand");
    }
    for (std::size_t i = 0; i + 1 < placed.size(); ++i)
      if (std::optional<std::string> other = OtherCode(placed[i]->Block.Last + 1, placed[i + 1]->Block.First - 1))
        return Refuse(*other + " stands between the bodies of " + typeName + " (" + placed[i]->Name + " and " +
                      placed[i + 1]->Name + "): it would have to move");

    // The same places in declaration order, the lines between them kept.
    const int first = placed.front()->Block.First, last = placed.back()->Block.Last;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      AppendLines(lines, order_[i].Block.First, order_[i].Block.Last);
      if (i + 1 < placed.size()) AppendLines(lines, placed[i]->Block.Last + 1, placed[i + 1]->Block.First - 1);
    }
    return EditResult(Changed(first, last, std::move(lines)));
  }

 private:
  TCommandResult Refuse(std::string message) const { return RefusedResult(TRefusalKind::Layout, std::move(message)); }

  void AppendLines(std::vector<std::string>& out, int first, int last) const {
    for (int l = first; l <= last; ++l) out.emplace_back(source_.Line(l));
  }

  // What on lines [first, last] is not a comment: "the body of Helper on
  // lines 30-33", "the text on line 30".
  std::optional<std::string> OtherCode(int first, int last) const {
    const std::vector<pascal::Token>& tokens = source_.Tokens();
    auto it = std::partition_point(tokens.begin(), tokens.end(),
                                   [&](const pascal::Token& t) { return t.range.begin.line < first; });
    for (; it != tokens.end() && it->range.begin.line <= last; ++it) {
      if (it->kind == pascal::TokenKind::Comment) continue;
      for (const pascal::Routine& r : unit_.routines)
        if (r.range.Contains(it->range.begin))
          return "The body of " + r.heading.QualifiedName() + " on " +
                 LinesName({r.range.begin.line, r.range.end.line});
      return std::string(it->kind == pascal::TokenKind::Directive ? "The directive" : "The text") + " on " +
             LineName(it->range.begin.line);
    }
    return std::nullopt;
  }

  // Lines [first, last] replaced by `lines`, less the lines that stay as they are.
  TLineEdit Changed(int first, int last, std::vector<std::string> lines) const {
    std::size_t head = 0, tail = 0;
    const std::size_t old = static_cast<std::size_t>(last - first + 1);
    while (head < old && head < lines.size() && source_.Line(first + static_cast<int>(head)) == lines[head]) ++head;
    while (tail < old - head && tail < lines.size() - head &&
           source_.Line(last - static_cast<int>(tail)) == lines[lines.size() - 1 - tail])
      ++tail;
    if (head == old && head == lines.size()) return {};
    std::vector<std::string> middle(lines.begin() + static_cast<std::ptrdiff_t>(head),
                                    lines.end() - static_cast<std::ptrdiff_t>(tail));
    return {{first + static_cast<int>(head), static_cast<int>(old - head - tail), std::move(middle)}};
  }

  const TUnitSource& source_;
  const pascal::Unit& unit_;
  std::vector<TPlacedBody> order_;
  std::string missing_;  // the first method whose body the unit lacks
};

}  // namespace

TCommandResult ReorderBodies(const TUnitSource& source, int line) {
  const auto typeIndex = TypeAtLine(source.Model(), line);
  if (!typeIndex)
    return RefusedResult(TRefusalKind::NothingOnLine,
                         "No class, object, record or helper is declared around " + LineName(line) +
                             " (Reorder Bodies needs the cursor on a line of a type's declaration)");
  return TReorder(source).Run(*typeIndex);
}

}  // namespace classtools
