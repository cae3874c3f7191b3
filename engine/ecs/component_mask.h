#pragma once

#include <bit>
#include <cstdint>

namespace engine::ecs {

// The most component indices one context can have (the game's largest context has 75).
inline constexpr int kMaxComponents = 128;

// One bit per component index: which components an entity has, or which a matcher asks for.
// Indices outside [0, kMaxComponents) are never set; testing one gives false.
class ComponentMask {
 public:
  static constexpr int kWords = kMaxComponents / 64;

  bool Test(int index) const {
    const auto i = static_cast<unsigned>(index);
    return i < static_cast<unsigned>(kMaxComponents) && ((words_[i >> 6] >> (i & 63u)) & 1u) != 0;
  }
  // `index` must be in [0, kMaxComponents).
  void Set(int index) { words_[Word(index)] |= Bit(index); }
  void Reset(int index) { words_[Word(index)] &= ~Bit(index); }
  void Clear() {
    for (auto& w : words_) w = 0;
  }

  bool empty() const {
    for (auto w : words_) {
      if (w != 0) return false;
    }
    return true;
  }
  // Set bits below `index` (in [0, kMaxComponents)): the place of component `index` among an
  // entity's components kept in index order. No branch: the index is often a run-time value.
  int CountBelow(int index) const {
    const auto i = static_cast<unsigned>(index);
    int n = Popcount(words_[i >> 6] & (Bit(index) - 1));
    for (unsigned w = 0; w < (i >> 6); ++w) n += Popcount(words_[w]);
    return n;
  }
  // The lowest set index at or above `from` (from >= 0), or -1.
  int NextSet(int from) const {
    for (int w = from >> 6; w < kWords; ++w) {
      std::uint64_t bits = words_[w];
      if (w == (from >> 6)) bits &= ~std::uint64_t{0} << (from & 63);
      if (bits != 0) return w * 64 + std::countr_zero(bits);
    }
    return -1;
  }

  bool ContainsAll(const ComponentMask& other) const {
    for (int w = 0; w < kWords; ++w) {
      if ((words_[w] & other.words_[w]) != other.words_[w]) return false;
    }
    return true;
  }
  bool Intersects(const ComponentMask& other) const {
    for (int w = 0; w < kWords; ++w) {
      if ((words_[w] & other.words_[w]) != 0) return true;
    }
    return false;
  }
  bool operator==(const ComponentMask& other) const {
    for (int w = 0; w < kWords; ++w) {
      if (words_[w] != other.words_[w]) return false;
    }
    return true;
  }

  std::uint64_t word(int w) const { return words_[w]; }

  // Bits set in `x`. Inline arithmetic where the build does not allow the popcnt instruction
  // (the library call the compiler emits instead costs more than the whole lookup around it).
  static int Popcount(std::uint64_t x) {
#if defined(__POPCNT__)
    return std::popcount(x);
#else
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
#endif
  }

 private:
  static unsigned Word(int index) { return static_cast<unsigned>(index) >> 6; }
  static std::uint64_t Bit(int index) {
    return std::uint64_t{1} << (static_cast<unsigned>(index) & 63u);
  }

  std::uint64_t words_[kWords] = {};
};

}  // namespace engine::ecs
