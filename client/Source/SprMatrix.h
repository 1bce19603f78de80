// Matrix steps of the sprite-animation walks, by value: each names one
// transform, and Then chains two (the first applied first).
#pragma once

#include "CAnmdImage.h"

#include <Sys_CNEtc.h>
#include <d3d9types.h>

#include <cstdint>

inline D3DMATRIX SprThen(const D3DMATRIX& first, const D3DMATRIX& second) {
  D3DMATRIX out;
  qvk::NMatMultiply(&out, &first, &second);
  return out;
}

inline D3DMATRIX SprTranslation(float x, float y) {
  D3DMATRIX m;
  qvk::NMatTranslation(&m, x, y, 0.0f);
  return m;
}

inline D3DMATRIX SprScaling(float sx, float sy) {
  D3DMATRIX m;
  qvk::NMatScaling(&m, sx, sy, 1.0f);
  return m;
}

inline D3DMATRIX SprRotationZ(float angle) {
  D3DMATRIX m;
  qvk::NMatRotationZ(&m, angle);
  return m;
}

// A scaling by (scale x, scale y, 1), then a translation to the position.
inline D3DMATRIX SprPlaced(const float pos[3], const float scale[2]) {
  D3DMATRIX m = SprScaling(scale[0], scale[1]);
  m._41 = pos[0];
  m._42 = pos[1];
  m._43 = pos[2];
  return m;
}

// The mirror of flip bits 0 (horizontal) and 1 (vertical).
inline D3DMATRIX SprMirror(uint32_t dwFlip) {
  return SprScaling(dwFlip & 1 ? -1.0f : 1.0f, dwFlip & 2 ? -1.0f : 1.0f);
}

// A part's rotation about z (none when 0) with its translation set.
inline D3DMATRIX SprTurnedAt(float angle, float x, float y) {
  D3DMATRIX m = angle != 0.0f ? SprRotationZ(angle) : SprScaling(1.0f, 1.0f);
  m._41 = x;
  m._42 = y;
  return m;
}

// An image part scaled (times the enlargement), turned and placed in its cell.
inline D3DMATRIX SprPartPlaced(const t_AnmdCellPart& part, float cellX, float cellY, float enlarge) {
  D3DMATRIX m = SprScaling(part.fScaleX * enlarge, part.fScaleY * enlarge);
  if (part.fRotation != 0.0f) m = SprThen(m, SprRotationZ(part.fRotation));
  return SprThen(m, SprTranslation(part.x + cellX, part.y + cellY));
}

// Stored layer numbers: 0xFFFF is the instance's own layer (-1).
inline int32_t SprLayerOf(uint16_t nStored) {
  return nStored == 0xFFFF ? -1 : nStored;
}
