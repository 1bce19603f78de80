// The parts a skin file describes, in load order. Every setter grows the
// array so that its index exists; readers answer defaults outside it.
#pragma once

#include <win32.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// A sum of skin coordinates held to the range of a LONG: a skin file may
// hold any int, and a sum of two must not overflow.
inline LONG SkinCoordSum(int64_t a, int64_t b) {
  return static_cast<LONG>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// Four values of a part row: a rectangle as x, y, w, h or a colour as a, r, g, b.
struct t_GWSkinQuad {
  int32_t v[4] = {0, 0, 0, 0};
};

struct t_GWSkinPart {
  std::string m_strFile;  // texture file, code page 932
  uint32_t m_dwID = 0;
  t_GWSkinQuad m_Texture;
  t_GWSkinQuad m_Offset;
  t_GWSkinQuad m_Hit;
  t_GWSkinQuad m_Color;
  t_GWSkinQuad m_KeyColor;
  float m_fScale = 1.0f;
};

class CGWSkinParts {
 public:
  virtual ~CGWSkinParts() = default;

  int GetCount() const { return static_cast<int>(m_Parts.size()); }
  void Clear() { m_Parts.clear(); }
  // The first part with the id; -1 when none.
  int FindPart(uint32_t id) const;
  // The part, or null outside the array.
  const t_GWSkinPart* GetPart(int index) const;

  // 0xAARRGGBB; white outside the array.
  uint32_t GetColor(int index) const;
  // 0 outside the array.
  uint32_t GetKeyColor(int index) const;
  // Empty outside the array.
  const char* GetFileName(int index) const;
  float GetScale(int index) const;
  uint32_t GetID(int index) const;

  void SetID(int index, uint32_t id) { Grow(index).m_dwID = id; }
  void SetFileName(int index, const std::string& file) { Grow(index).m_strFile = file; }
  void SetTextureRect(int index, int x, int y, int w, int h) { Grow(index).m_Texture = {{x, y, w, h}}; }
  void SetOffset(int index, int x, int y, int w, int h) { Grow(index).m_Offset = {{x, y, w, h}}; }
  void SetHit(int index, int x, int y, int w, int h) { Grow(index).m_Hit = {{x, y, w, h}}; }
  void SetScale(int index, float scale) { Grow(index).m_fScale = scale; }
  void SetColor(int index, int a, int r, int g, int b) { Grow(index).m_Color = {{a, r, g, b}}; }
  void SetKeyColor(int index, int a, int r, int g, int b) { Grow(index).m_KeyColor = {{a, r, g, b}}; }
  // The rectangle moved by the part's offset or hit values: {l + x, t + y, r + x + w, b + y + h}.
  void ApplyOffset(int index, RECT* rc) const;
  void ApplyHit(int index, RECT* rc) const;

 private:
  t_GWSkinPart& Grow(int index);

  std::vector<t_GWSkinPart> m_Parts;
};
