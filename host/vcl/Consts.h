#pragma once
// The component library's own messages (format strings for Format).

extern const char* const SResNotFound;       // "Resource %s not found"
extern const char* const SInvalidFormat;     // "Format '%s' invalid or incompatible with argument"
extern const char* const SInvalidName;       // "'%s' is not a valid component name"
extern const char* const SDuplicateName;     // "A component named %s already exists"
extern const char* const SListIndexError;    // "List index out of bounds (%s)"
extern const char* const SAssignError;       // "Cannot assign a %s to a %s"
extern const char* const SNoFactory;         // "Class %s cannot be created"
extern const char* const SResStringNotFound; // "String %s of package %s not found"
extern const char* const SRegistryRead;      // "Cannot read settings store %s: %s"
extern const char* const SRegistryWrite;     // "Cannot write settings store %s: %s"
extern const char* const SRegistryCorrupt;   // "Settings store %s is corrupt at line %s: %s"
extern const char* const SRegistryLocked;     // "%s is locked by another process"
