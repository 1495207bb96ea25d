#pragma once
// Checks the tables of a package library that the dynamic loader follows
// without bounds: the dynamic section, the string and symbol tables, the hash
// table, the version tables and the relocations. A library whose headers fit
// but one of whose tables points outside the file (a flipped byte, a bad copy)
// would end the process with SIGSEGV inside dlopen instead of an error.

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <string>
#include <vector>

/// Why the dynamic tables of the library open as `fd` (with the program
/// headers `segments`, each already checked to lie inside the file) cannot be relocated safely, or "" when they can: every table the
/// dynamic section names lies inside a loadable segment's bytes, every name
/// inside the string table, every hash chain and version index inside its
/// table, and every relocation names a symbol of the table and a place in
/// the library's memory.
std::string DynamicTablesFault(int fd, const std::vector<ElfW(Phdr)>& segments);
