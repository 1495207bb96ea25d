#pragma once
// Stored forms: the text form of a component and the components it owns.
//
//   object WexAddClass: TWexAddClass
//     Author = 'x@y.z'
//     MenuState = [esEnabled, esChecked]
//     Style = esAddIn
//     Lines = (
//       'first'
//       'second')
//     Icon = {0001FF}
//     object StavikMenu: TWexMenuItem
//       Caption = 'S&tavik'
//       OnClick = CopyMethodClick
//     end
//   end
//
// Values: strings in single quotes ('' is a quote, #nn a character by code,
// pieces concatenated: 'a'#13#10'b', a long string may go on after a '+' at
// the end of a line); integers (optionally signed, or $hex); True/False;
// enumeration identifiers; sets in brackets; string lists in parentheses;
// binary data in braces as hex digits (spaces and line breaks allowed);
// events as the name of the root's published method. Names compare
// case-insensitively. Lines end in CR LF when written; any line end is read.

#include <string>
#include <string_view>

#include "vcl/Component.h"

/// Reads into `instance` the stored forms of its class and of its ancestors
/// below `rootAncestor` (each the resource named after its class in capitals),
/// ancestors first: name through SetName, properties through their writers in
/// stored order, stored components created (first phase only) with their
/// enclosing object as owner and put into its published field of their name,
/// events bound to the root's published methods by name. Once all the forms
/// are read, Loaded runs on the root, then on every created component in the
/// order read. csLoading (and csReading while reading) is set meanwhile.
/// Answers false when none of those classes has a stored form.
/// Raises EReadError naming the form, the line and what was wrong; the
/// components created until then are owned by `instance` (or its children)
/// and go with it.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);

/// Reads one stored form from `text` into `root` in the same way, with its
/// Loaded calls. `formName` names the form in error messages.
void ReadComponentFromText(TComponent* root, std::string_view text, std::string_view formName);

/// The text form of `root` and, nested, the components it owns (and theirs);
/// only stored properties are written (see vcl/TypeInfo.h). Reading it back
/// into a new object of the same class gives the same component.
std::string WriteComponentToText(const TComponent& root);

/// A property's value as the form writer writes it, e.g. "'a''b'", "[esEnabled]".
std::string PropertyValueText(const TObject& object, const TPropInfo& prop);

/// A string literal in the form syntax: printable characters quoted, others
/// as #nn. Example: QuotedFormString("it's\r\n") -> "'it''s'#13#10"
std::string QuotedFormString(std::string_view s);
