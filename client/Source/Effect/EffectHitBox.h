// Screen rectangles of effect elements (in the effect world's x and
// inverted y), the callbacks that keep them, and the hit test against the
// rectangle hit shapes of a character sprite.
#pragma once

#include <Sys_CNVec.h>

#include <cstdint>
#include <vector>

class CEffectObj;

struct t_EffectHitBox {
  int32_t m_nLeft = 0;
  int32_t m_nTop = 0;
  int32_t m_nRight = 0;
  int32_t m_nBottom = 0;
  int32_t m_nHitValue = 0;
  CEffectObj* m_pObj = nullptr;  // not owned
};

// A hit shape of a character sprite as the effect test reads it: flag bit 0
// marks it active, kind 1 is a rectangle (x, y, width, height).
struct t_SprHitShape {
  uint8_t m_byFlags = 0;
  uint8_t m_byKind = 0;
  float m_afRect[4] = {};
};

// Bounds the x and y of four points (z ignored), truncated toward zero with
// y negated; the element's hit value when an element is given.
void EffectHitBoxFromQuad(const qvk::CNVec3 (&points)[4], t_EffectHitBox* pBox, CEffectObj* pElement);

// The hit value of the first of the object's rectangles that overlaps an
// active rectangle shape; -1 when nothing is hit.
int32_t EffectHitTest(const std::vector<t_SprHitShape>& shapes, CEffectObj* pObj);

// The callbacks of the element types (which type takes which: the factory).
void EffectHitBoxSprite1(CEffectObj* pElement);
void EffectHitBoxSprite9(CEffectObj* pElement);
void EffectHitBoxSprite29(CEffectObj* pElement);
void EffectHitBoxCircle2(CEffectObj* pElement);
void EffectHitBoxCircle3(CEffectObj* pElement);
void EffectHitBoxCircle6(CEffectObj* pElement);
void EffectHitBoxCircle10(CEffectObj* pElement);
void EffectHitBoxCircle11(CEffectObj* pElement);
void EffectHitBoxCircle12(CEffectObj* pElement);
void EffectHitBoxCircle13(CEffectObj* pElement);
void EffectHitBoxCircle14(CEffectObj* pElement);
void EffectHitBoxCircle15(CEffectObj* pElement);
void EffectHitBoxCircle22(CEffectObj* pElement);
void EffectHitBoxCircle32(CEffectObj* pElement);
void EffectHitBoxPoly4(CEffectObj* pElement);
void EffectHitBoxPoly17(CEffectObj* pElement);
void EffectHitBoxPoly21(CEffectObj* pElement);
void EffectHitBoxPoly24(CEffectObj* pElement);
