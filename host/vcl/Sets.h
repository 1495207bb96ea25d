#pragma once
// Sets over enumerations, with the bit layout of the Object Pascal runtime:
// member of ordinal n is bit n; a set of up to 8 members takes one byte, up
// to 16 two bytes.
//
//   enum TColor { clRed, clGreen, clBlue };
//   using TColors = TSet<TColor, 3>;
//   TColors c{clRed, clBlue};   // c.Bits() == 5, sizeof(c) == 1

#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <typename E, int Count>
class TSet {
  static_assert(std::is_enum_v<E>);
  static_assert(Count > 0 && Count <= 32);

 public:
  using Enum = E;
  using Storage = std::conditional_t<(Count <= 8), std::uint8_t,
                                     std::conditional_t<(Count <= 16), std::uint16_t, std::uint32_t>>;
  static constexpr int kCount = Count;
  static constexpr Storage kAll = static_cast<Storage>((Count == 32) ? 0xFFFFFFFFu : ((1u << Count) - 1u));

  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> members) {
    for (E m : members) Include(m);
  }
  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet s;
    s.bits_ = static_cast<Storage>(bits & kAll);
    return s;
  }

  constexpr Storage Bits() const { return bits_; }
  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TSet& Include(E m) {
    bits_ = static_cast<Storage>(bits_ | Bit(m));
    return *this;
  }
  constexpr TSet& Exclude(E m) {
    bits_ = static_cast<Storage>(bits_ & ~Bit(m));
    return *this;
  }

  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
  friend constexpr bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }

 private:
  static constexpr Storage Bit(E m) { return static_cast<Storage>(1u << static_cast<unsigned>(m)); }
  Storage bits_ = 0;
};
