#pragma once
// Checks the relocation tables of a package library before the dynamic
// loader applies them. The loader trusts them: it follows a table's tags
// without asking whether the companion tags are there (a missing size is a
// null pointer), treats the first entries a count names as base-relative
// without looking (an assertion), writes wherever an entry says and calls
// what an indirect one names.

#include <cstdint>
#include <string>

#include "ide/LibraryImage.h"

/// Why the relocations the dynamic section `d` names cannot be applied
/// safely, or "" when they can: each table (RELA, REL, RELR, the procedure
/// linkage one) complete with its size and entry size and inside the file,
/// the tables not overlapping in a way the loader would apply an entry twice,
/// the counted base-relative entries all base-relative, every entry writing
/// inside the library's writable memory (any of its memory with text
/// relocations) and pointing or calling inside it, no copy relocation, every
/// slot of the initialiser and finaliser arrays relocated to the library's
/// code. Raises `symbols` to cover every symbol an entry names.
std::string RelocationTablesFault(const TLibraryImage& image, const TDynamic& d, std::uint64_t& symbols);
