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

/// The size of a huge page: blocks of at least this many bytes are advised.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

/// Advises the kernel to back the whole 2 MiB pages inside [data, data + size)
/// with huge pages. Blocks under 2 MiB are left alone.
void AdviseHugePages(const void* data, std::size_t size);

/// Whether [data, data + size) holds a whole 2 MiB page, aligned.
bool HoldsHugePage(const void* data, std::size_t size);

/// `container.reserve(count)` and advice on its storage: for a string or a
/// vector that is then filled from the start. A block of 2 to 4 MiB that
/// happens to hold no aligned huge page is reserved 2 MiB larger, so that one
/// backs most of it; that page may reach into the room behind what is
/// written, the rest of the room is never touched.
template <class Container>
void ReserveLarge(Container& container, std::size_t count) {
  constexpr std::size_t kItem = sizeof(*container.data());
  container.reserve(count);
  if (count * kItem >= kHugePageBytes && !HoldsHugePage(container.data(), container.capacity() * kItem))
    container.reserve(count + kHugePageBytes / kItem);
  AdviseHugePages(container.data(), container.capacity() * kItem);
}
