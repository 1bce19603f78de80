/*
 * Stores skin parts by index and turns their raw values into colours and moved rectangles. Readers
 * go through GetPart, whose null for an index outside the array becomes a default or leaves the
 * rectangle as it was; setters reach their part through Grow.
 */
#include "CGWSkinParts.h"

namespace {

// Keeps the low 8 bits of each value, so 256 counts as 0. The values {255, 80, 70, 64} give
// 0xFF504640.
uint32_t Argb(const t_GWSkinQuad& c) {
  return (static_cast<uint32_t>(c.v[0] & 0xFF) << 24) | (static_cast<uint32_t>(c.v[1] & 0xFF) << 16) |
         (static_cast<uint32_t>(c.v[2] & 0xFF) << 8) | static_cast<uint32_t>(c.v[3] & 0xFF);
}

void Apply(const t_GWSkinQuad& q, RECT* rc) {
  rc->left = SkinCoordSum(rc->left, q.v[0]);
  rc->top = SkinCoordSum(rc->top, q.v[1]);
  // The right edge moves by x + w, so w adds to the width: 10 to 50 with x = 3, w = 4 becomes 13
  // to 57. The sum is 64-bit so that two large ints cannot overflow before the clamp.
  rc->right = SkinCoordSum(rc->right, int64_t{q.v[0]} + q.v[2]);
  rc->bottom = SkinCoordSum(rc->bottom, int64_t{q.v[1]} + q.v[3]);
}

}  // namespace

int CGWSkinParts::FindPart(uint32_t id) const {
  for (size_t i = 0; i < m_Parts.size(); ++i) {
    if (m_Parts[i].m_dwID == id) return static_cast<int>(i);
  }
  return -1;
}

const t_GWSkinPart* CGWSkinParts::GetPart(int index) const {
  return (index >= 0 && index < GetCount()) ? &m_Parts[static_cast<size_t>(index)] : nullptr;
}

uint32_t CGWSkinParts::GetColor(int index) const {
  const t_GWSkinPart* p = GetPart(index);
  return p ? Argb(p->m_Color) : 0xFFFFFFFFu;
}

uint32_t CGWSkinParts::GetKeyColor(int index) const {
  const t_GWSkinPart* p = GetPart(index);
  return p ? Argb(p->m_KeyColor) : 0;
}

const char* CGWSkinParts::GetFileName(int index) const {
  const t_GWSkinPart* p = GetPart(index);
  return p ? p->m_strFile.c_str() : "";
}

float CGWSkinParts::GetScale(int index) const {
  const t_GWSkinPart* p = GetPart(index);
  return p ? p->m_fScale : 1.0f;
}

uint32_t CGWSkinParts::GetID(int index) const {
  const t_GWSkinPart* p = GetPart(index);
  return p ? p->m_dwID : 0;
}

void CGWSkinParts::ApplyOffset(int index, RECT* rc) const {
  if (const t_GWSkinPart* p = GetPart(index)) Apply(p->m_Offset, rc);
}

void CGWSkinParts::ApplyHit(int index, RECT* rc) const {
  if (const t_GWSkinPart* p = GetPart(index)) Apply(p->m_Hit, rc);
}

t_GWSkinPart& CGWSkinParts::Grow(int index) {
  // Parts skipped over get default values. Growing may move the array, so pointers from GetPart or
  // GetFileName must not be kept across a setter.
  if (index >= GetCount()) m_Parts.resize(static_cast<size_t>(index) + 1);
  return m_Parts[static_cast<size_t>(index)];
}
