// An element's hit boxes. Most element types keep exactly one box and
// rewrite it every step, so that box lives in the list itself, beside the
// element's other fields; only a list of two or more takes storage apart.
#pragma once

#include "EffectHitBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class EffectHitBoxList {
 public:
  bool empty() const { return size() == 0; }
  size_t size() const { return m_vecMore.empty() ? m_nOne : m_vecMore.size(); }
  // The storage held apart from the element: 0 while it keeps one box or none.
  size_t capacity() const { return m_vecMore.capacity(); }

  t_EffectHitBox& operator[](size_t i) { return data()[i]; }
  const t_EffectHitBox& operator[](size_t i) const { return data()[i]; }
  const t_EffectHitBox* begin() const { return data(); }
  const t_EffectHitBox* end() const { return data() + size(); }

  void push_back(const t_EffectHitBox& box);
  // The first n boxes kept, new ones zero with no element.
  void resize(size_t n);
  // Append the boxes of another list.
  void Append(const EffectHitBoxList& other);
  // Empty, keeping the storage for the next fill.
  void clear();
  // Empty, with the storage released.
  void Release();

 private:
  t_EffectHitBox* data() { return m_vecMore.empty() ? &m_one : m_vecMore.data(); }
  const t_EffectHitBox* data() const { return m_vecMore.empty() ? &m_one : m_vecMore.data(); }
  // From one box (or none) to the storage apart, with room for n.
  void Spill(size_t n);

  t_EffectHitBox m_one;
  uint32_t m_nOne = 0;  // 1 when m_one holds the list's only box
  std::vector<t_EffectHitBox> m_vecMore;  // two boxes or more, else empty
};
