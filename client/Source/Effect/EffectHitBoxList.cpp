/*
 * Keeps a lone box inside the list and moves to the vector once there are two; while the vector is
 * non-empty it holds the whole list and m_nOne is 0.
 */
#include "EffectHitBoxList.h"

void EffectHitBoxList::Spill(size_t n) {
  if (!m_vecMore.empty()) return;
  m_vecMore.reserve(n);
  if (m_nOne != 0) m_vecMore.push_back(m_one);
  m_nOne = 0;
}

void EffectHitBoxList::push_back(const t_EffectHitBox& box) {
  if (m_vecMore.empty() && m_nOne == 0) {
    m_one = box;
    m_nOne = 1;
    return;
  }
  if (m_vecMore.empty()) Spill(2);
  m_vecMore.push_back(box);
}

void EffectHitBoxList::resize(size_t n) {
  if (n == size()) return;
  if (n >= 2) {
    Spill(n);
    m_vecMore.resize(n);
    return;
  }
  // Copied before the clear, since data() may point into the vector that is about to be emptied.
  const t_EffectHitBox first = n == 1 && !empty() ? data()[0] : t_EffectHitBox();
  m_vecMore.clear();
  m_one = first;
  m_nOne = static_cast<uint32_t>(n);
}

void EffectHitBoxList::Append(const EffectHitBoxList& other) {
  for (const t_EffectHitBox& box : other) push_back(box);
}

void EffectHitBoxList::clear() {
  m_vecMore.clear();
  m_nOne = 0;
}

void EffectHitBoxList::Release() {
  std::vector<t_EffectHitBox>().swap(m_vecMore);
  m_nOne = 0;
}
