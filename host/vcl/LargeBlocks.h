#pragma once
// Large blocks of memory (a unit's text, its line list, its line index) are
// touched once from end to end right after they are allocated. Backed by
// 4 KiB pages, a 27 MB text costs the kernel 6,600 page faults; backed by
// 2 MiB pages, 14. AdviseHugePages asks for the large pages where the kernel
// gives them only on request; it is advice, so nothing fails without it.
//
//   std::string text;
//   ReserveLarge(text, size);   // reserve, then advise before the first touch

#include <cstddef>

/// Advises the kernel to back the whole 2 MiB pages inside [data, data + size)
/// with huge pages. Blocks under 4 MiB are left alone.
void AdviseHugePages(const void* data, std::size_t size);

/// `container.reserve(count)` and advice on its storage: for a string or a
/// vector that is then filled from the start.
template <class Container>
void ReserveLarge(Container& container, std::size_t count) {
  container.reserve(count);
  AdviseHugePages(container.data(), container.capacity() * sizeof(*container.data()));
}
