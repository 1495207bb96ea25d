#pragma once
// Routines of unit stexp that other units do not use; declared here so that
// the engine's tests can reach them. Defined in stexp.cpp.

#include <string>

#include "stavik/stexp.h"

/// Index of the first line at or after `start` that contains `text` or, failing
/// that, "end;"; -1 when `start` is past the last line or no line qualifies.
/// An empty `text` is never found, so it finds only "end;".
/// Raises EStringListError for a negative `start`.
/// Example: from a class head, "published" gives the class's "published" line
/// when it comes before the class's end line, and the end line otherwise.
int FindInClass(const TStrings& lines, int start, const std::string& text);

/// Inserts the text that GetNewClassMethod plans for line `index`, split into
/// lines, right after its insertion line. False, with `lines` unchanged, when
/// the unit holds the implementation already. Raises as GetNewClassMethod.
bool AddNewClassMethod(TStrings& lines, int index, const std::string& body);
