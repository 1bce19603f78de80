/*
 * Draws the dial straight from vertices built on the stack: a triangle fan for the face, then one
 * triangle for the hand over it. The render states it sets are not put back, so later drawing must
 * set its own.
 */
#include "Battle/CTimerDial.h"

#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kFaceSegments = 32;
constexpr float kTwoPi = 6.2831853f;
constexpr float kDegrees = 0.017453292f;
// XYZRHW positions are already in screen pixels, so no world, view or projection transform
// applies.
constexpr DWORD kFvfDiffuse = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// The field order and the 20-byte size must match kFvfDiffuse, as the struct's size is the stride.
struct DialVertex {
  float x, y, z, rhw;
  uint32_t colour;
};

DialVertex At(float x, float y, uint32_t colour) {
  return {x, y, 0.0f, 1.0f, colour};
}

}  // namespace

void CTimerDial::Draw(IDirect3DDevice9* pDevice, float fRatio, const float point[2]) {
  if (pDevice == nullptr) return;
  // Culling is off so the winding of the triangles does not matter, and no texture leaves the
  // vertex colours alone.
  if (FAILED(qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE)) ||
      FAILED(qvk::NDxSetTexture(pDevice, 0, nullptr)) || FAILED(qvk::NDxSetFVF(pDevice, kFvfDiffuse)))
    return;
  const float cx = point[0], cy = point[1];
  // The centre plus 33 rim points. The last rim point wraps to angle 0 and repeats the first,
  // which closes the circle.
  std::array<DialVertex, kFaceSegments + 2> face;
  face[0] = At(cx, cy, kFaceColour);
  for (int i = 0; i <= kFaceSegments; ++i) {
    const float a = static_cast<float>(i % kFaceSegments) * kTwoPi / kFaceSegments;
    face[size_t(i) + 1] = At(cx + kFaceRadius * std::sin(a), cy - kFaceRadius * std::cos(a), kFaceColour);
  }
  qvk::NDxDrawPrimitiveUP(pDevice, 0, D3DPT_TRIANGLEFAN, kFaceSegments, face.data(), sizeof(DialVertex));
  // Screen y grows downwards: clockwise from 12 o'clock is (sin a, -cos a).
  const float a = std::clamp(fRatio, 0.0f, 1.0f) * kFullTurnDegrees * kDegrees;
  // A ratio of 0.5 gives 89.5 degrees: dx is about 1 and dy about -0.01, so the hand points right.
  const float dx = std::sin(a), dy = -std::cos(a);
  const DialVertex hand[3] = {
      At(cx - dy * kHandHalfWidth, cy + dx * kHandHalfWidth, kHandColour),
      At(cx + dy * kHandHalfWidth, cy - dx * kHandHalfWidth, kHandColour),
      At(cx + dx * kHandLength, cy + dy * kHandLength, kHandColour),
  };
  qvk::NDxDrawPrimitiveUP(pDevice, 0, D3DPT_TRIANGLELIST, 1, hand, sizeof(DialVertex));
}
