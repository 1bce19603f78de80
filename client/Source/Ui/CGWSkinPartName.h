// One entry of a window class's table of skin part names; a table ends with
// the id kEnd.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct CGWSkinPartName {
  static constexpr int32_t kEnd = 0x7FFFFFFF;

  char m_szName[64];
  int32_t m_nID;
};

// The rows of head, then those of tail, then the end row.
template <size_t A, size_t B>
constexpr std::array<CGWSkinPartName, A + B + 1> JoinSkinParts(const CGWSkinPartName (&head)[A],
                                                               const CGWSkinPartName (&tail)[B]) {
  std::array<CGWSkinPartName, A + B + 1> table{};
  size_t i = 0;
  for (const CGWSkinPartName& row : head) table[i++] = row;
  for (const CGWSkinPartName& row : tail) table[i++] = row;
  table[i] = {"", CGWSkinPartName::kEnd};
  return table;
}

// The rows of head, then the end row.
template <size_t A>
constexpr std::array<CGWSkinPartName, A + 1> JoinSkinParts(const CGWSkinPartName (&head)[A]) {
  std::array<CGWSkinPartName, A + 1> table{};
  for (size_t i = 0; i < A; ++i) table[i] = head[i];
  table[A] = {"", CGWSkinPartName::kEnd};
  return table;
}
