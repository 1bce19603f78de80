/*
 * Draws the dial in three layers: the dial image, the grey pie over the unfilled share, then the
 * cover image. The constructor tabulates the rim directions once, and Draw turns value and maximum
 * into a number of segments that DrawPie looks up there. A layer that fails ends the drawing, so
 * the later ones are left out.
 */
#include "CGWGaugeCircle.h"

#include "CGWImageSrcManager.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kTwoPi = 6.283184f;
constexpr float kPieScale = 0.6f;
constexpr uint32_t kPieColor = 0xFF6B6B6B;
constexpr uint32_t kDialImage = 112, kCoverImage = 113;
constexpr DWORD kFvfDiffuse = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

struct PieVertex {
  float x, y, z, rhw;
  uint32_t color;
};

}  // namespace

CGWGaugeCircle::CGWGaugeCircle() {
  for (int i = 0; i <= kSegments; ++i) {
    // The modulo gives entry 64 the angle of entry 0, so a full pie closes exactly on its first
    // point.
    const float a = static_cast<float>(i % kSegments) * kTwoPi / kSegments;
    m_Sin.push_back(std::sin(a));
    m_NegCos.push_back(-std::cos(a));
  }
}

void CGWGaugeCircle::Draw(CGWDrawContext* ctx, CGWImageSrcManager* images, int l, int t, int r, int b) const {
  if (ctx == nullptr || images == nullptr) return;
  const float hx = static_cast<float>(r - l) * 0.5f, hy = static_cast<float>(b - t) * 0.5f;
  const float cx = static_cast<float>(l) + hx, cy = static_cast<float>(t) + hy;
  // A maximum below 1 counts as empty, which also avoids dividing by zero. Value 25 of 100 gives
  // 16 filled segments and a pie of 48.
  const int64_t share = m_nMax < 1 ? 0 : int64_t{m_nValue} * m_nSegments / m_nMax;
  const int filled = static_cast<int>(std::clamp<int64_t>(share, 0, m_nSegments));
  const RECT rc{l, t, r, b};
  if (!images->DrawImage(ctx, kDialImage, &rc, nullptr)) return;
  const int n = m_nSegments - filled;
  if (n > 0 && !DrawPie(ctx, cx, cy, kPieScale * hx, kPieScale * hy, n)) return;
  images->DrawImage(ctx, kCoverImage, &rc, nullptr);
}

bool CGWGaugeCircle::DrawPie(CGWDrawContext* ctx, float cx, float cy, float rx, float ry, int n) const {
  IDirect3DDevice9* device = ctx->m_pd3dDevice;
  if (FAILED(qvk::NDxSetRenderState(device, D3DRS_CULLMODE, D3DCULL_NONE)) ||
      FAILED(qvk::NDxSetTexture(device, 0, nullptr)) || FAILED(qvk::NDxSetFVF(device, kFvfDiffuse)))
    return false;
  std::vector<PieVertex> fan{{cx, cy, 1.0f, 1.0f, kPieColor}};
  for (int i = 0; i <= n; ++i)
    fan.push_back({cx - rx * m_Sin[size_t(i)], cy + ry * m_NegCos[size_t(i)], 1.0f, 1.0f, kPieColor});
  qvk::NDxDrawPrimitiveUP(device, 0, D3DPT_TRIANGLEFAN, UINT(n), fan.data(), sizeof(PieVertex));
  return true;
}
