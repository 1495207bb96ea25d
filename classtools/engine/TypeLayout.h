#pragma once
// Where new members may go inside a type's declaration: the lines after a
// section's fields (where fields and, in a class var block, class fields may
// follow) and after all of its members, and the indentation of its keywords.

#include <string>

#include "classtools/engine/UnitSource.h"

namespace classtools {

/// A `private` or `strict private` section written with its keyword.
bool IsPrivate(const pascal::Section& section);

/// The line after the last field, constant or nested type of section
/// `sectionIndex` (after its keyword when it has none): where methods may
/// follow its declarations.
int AfterDeclarations(const TUnitSource& source, const pascal::TypeDecl& type, int sectionIndex);

/// The line after the section's last member (its keyword's line + 1 when empty).
int AfterMembers(const TUnitSource& source, const pascal::TypeDecl& type, int sectionIndex);

/// The indentation of the type's section keywords (or of its `end`), else
/// two blanks less than its members'.
std::string KeywordIndent(const TUnitSource& source, const pascal::TypeDecl& type, const std::string& memberIndent);

}  // namespace classtools
