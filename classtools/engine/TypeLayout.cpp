/*
 * Works out, from a type's parsed ranges, the lines where new members can be inserted and the
 * indentation for section keywords. AfterMembers starts from the result of AfterDeclarations and
 * extends it over methods and properties, so it never gives an earlier line. The source is only
 * read.
 */
#include "classtools/engine/TypeLayout.h"

#include <algorithm>

namespace classtools {

bool IsPrivate(const pascal::Section& s) {
  return !s.implicit && (s.visibility == pascal::Visibility::Private || s.visibility == pascal::Visibility::StrictPrivate);
}

int AfterDeclarations(const TUnitSource& source, const pascal::TypeDecl& type, int sectionIndex) {
  const pascal::Section& section = type.sections[static_cast<std::size_t>(sectionIndex)];
  int last = section.keyword ? section.keyword->end.line : section.range.begin.line;
  for (const pascal::Field& f : type.fields)
    if (f.section == sectionIndex) last = std::max(last, f.range.end.line);
  for (const pascal::Constant& c : type.constants)
    if (c.section == sectionIndex) last = std::max(last, c.range.end.line);
  for (std::size_t nested : type.nestedTypes) {
    const pascal::Range& r = source.Model().types[nested].range;
    // A nested type is matched to the section by where it begins.
    if (section.range.Contains(r.begin)) last = std::max(last, r.end.line);
  }
  return last + 1;
}

int AfterMembers(const TUnitSource& source, const pascal::TypeDecl& type, int sectionIndex) {
  // Takes back the + 1 to get an occupied line: with the last field on 12 and a method ending on
  // 15, 13 becomes 12, then 15, and 16 is returned.
  int last = AfterDeclarations(source, type, sectionIndex) - 1;
  for (const pascal::Method& m : type.methods)
    if (m.section == sectionIndex) last = std::max(last, m.range.end.line);
  for (const pascal::Property& p : type.properties)
    if (p.section == sectionIndex) last = std::max(last, p.range.end.line);
  return last + 1;
}

std::string KeywordIndent(const TUnitSource& source, const pascal::TypeDecl& type, const std::string& memberIndent) {
  for (const pascal::Section& s : type.sections)
    if (s.keyword && source.StartsLine(*s.keyword)) return source.Indent(s.keyword->begin.line);
  if (type.endKeyword && source.StartsLine(*type.endKeyword)) return source.Indent(type.endKeyword->begin.line);
  // Four characters of indentation become two; fewer than two become none.
  return memberIndent.size() >= 2 ? memberIndent.substr(2) : "";
}

}  // namespace classtools
