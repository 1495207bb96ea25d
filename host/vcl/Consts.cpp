/*
 * Message texts whose %s places are filled through Format. The number and order of the places must
 * match the arguments at each call.
 */
#include "vcl/Consts.h"

const char* const SResNotFound = "Resource %s not found";
const char* const SInvalidFormat = "Format '%s' invalid or incompatible with argument";
const char* const SInvalidName = "'%s' is not a valid component name";
const char* const SDuplicateName = "A component named %s already exists";
// The place is %s although an index is a number: TComponent::Components passes it through
// std::to_string, so 7 gives "List index out of bounds (7)".
const char* const SListIndexError = "List index out of bounds (%s)";
const char* const SAssignError = "Cannot assign a %s to a %s";
const char* const SNoFactory = "Class %s cannot be created";
const char* const SResStringNotFound = "String %s of package %s not found";
const char* const SRegistryRead = "Cannot read settings store %s: %s";
const char* const SRegistryWrite = "Cannot write settings store %s: %s";
const char* const SRegistryCorrupt = "Settings store %s is corrupt at line %s: %s";
const char* const SRegistryLocked = "%s is locked by another process";
