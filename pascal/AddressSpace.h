#pragma once
// What the process may still map, and what a thread takes of it (internal to
// the library: the parted read asks before it starts its threads).
//
// A thread costs address space before it does any work: its stack, and the
// heap arena glibc makes for it on its first allocation (64 MiB reserved,
// mapped at first as a block twice that size to align it). Under a limit of
// the address space (RLIMIT_AS, `ulimit -v`) threads started without that
// room fail where the C library cannot recover: a thread's first use of the
// thread-local data of a library loaded with dlopen (the C++ runtime's
// exception state among them) allocates it, and the C library ends the
// process when that allocation fails.

#include <cstddef>
#include <optional>

namespace pascal {

/// The bytes the process may still map: its address space limit less what
/// it maps now; nullopt when the address space is not limited, 0 when what
/// it maps cannot be told.
std::optional<std::size_t> AddressSpaceLeft();

/// The address space a thread started now takes before its work: its stack
/// and its heap arena (with the arena's first, twice as large, mapping).
std::size_t ThreadAddressSpace();

/// Makes the C++ runtime allocate the calling thread's exception state now,
/// while there is memory for it: where the runtime was loaded with dlopen
/// that state is allocated on the thread's first throw, and a std::bad_alloc
/// raised once memory has run out would end the process instead of unwinding.
void TakeExceptionState();

}  // namespace pascal
