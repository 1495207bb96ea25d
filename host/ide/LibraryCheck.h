#pragma once
// Checks a package library's file before it is handed to the dynamic loader.
// The loader maps the file's segments and touches them: a truncated or
// damaged library would end the process with SIGBUS or SIGSEGV inside dlopen
// instead of an error. The check reads the ELF header, the program headers
// and the tables the loader follows from the dynamic section (names, symbols,
// hash, versions, relocations): a small part of the file whatever its size.

#include <string>

/// Why the file at `path` cannot be a shared library for this process, or ""
/// when it may be: it must be a regular file with an ELF header of this
/// machine's class, byte order and architecture, a shared object's type,
/// program headers (and a section header table when it names one) inside the
/// file, every segment's bytes inside the file, and dynamic tables that
/// `DynamicTablesFault` accepts.
std::string LibraryFileFault(const std::string& path);
