// The key of one item: four 32-bit words compared word by word; all zero
// names no item.
#pragma once

#include <compare>
#include <cstdint>

struct t_ItemKey {
  uint32_t m_adwWords[4] = {};

  bool IsZero() const {
    return (m_adwWords[0] | m_adwWords[1] | m_adwWords[2] | m_adwWords[3]) == 0;
  }
  // Word by word, so that keys can order a map.
  auto operator<=>(const t_ItemKey& other) const = default;
};

// True when any word of the two keys differs.
inline bool IsDifferentItemKey(const t_ItemKey& a, const t_ItemKey& b) {
  return !(a == b);
}
