#include "CGWRenderSet.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

namespace {

constexpr uint32_t kOutline = 0xFF000000;
constexpr uint32_t kRaisedLight = 0xFFFFFFFF;
constexpr uint32_t kRaisedShadow = 0xFFC4C4C4;
constexpr uint32_t kPressed = 0xFF7F7F7F;

RECT Inset(const RECT& r, int by) {
  return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

void CGWRenderSet::Quad(CGWDrawContext* ctx, const RECT& r, const uint32_t (&corners)[4]) {
  if (ctx == nullptr || ctx->m_pd3dDevice == nullptr) return;
  const float x0 = float(r.left), y0 = float(r.top), x1 = float(r.right), y1 = float(r.bottom);
  const qvk::t_NDxTLVertex v[4] = {{x0, y0, 1.0f, 1.0f, corners[0], 0, 0.0f, 0.0f},
                                   {x1, y0, 1.0f, 1.0f, corners[1], 0, 1.0f, 0.0f},
                                   {x0, y1, 1.0f, 1.0f, corners[2], 0, 0.0f, 1.0f},
                                   {x1, y1, 1.0f, 1.0f, corners[3], 0, 1.0f, 1.0f}};
  IDirect3DDevice9* device = ctx->m_pd3dDevice;
  qvk::NDxSetTexture(device, 0, nullptr);
  qvk::NDxSetFVF(device, qvk::NDX_FVF_TLVERTEX);
  qvk::NDxDrawPrimitiveUP(device, 0, D3DPT_TRIANGLESTRIP, 2, v, sizeof(qvk::t_NDxTLVertex));
}

void CGWRenderSet::FillRect(CGWDrawContext* ctx, const RECT* r, uint32_t argb) {
  if (r != nullptr) Quad(ctx, *r, {argb, argb, argb, argb});
}

void CGWRenderSet::FillRectXYWH(CGWDrawContext* ctx, int x, int y, int w, int h, uint32_t argb) {
  const RECT r{x, y, x + w, y + h};
  FillRect(ctx, &r, argb);
}

void CGWRenderSet::Lines(CGWDrawContext* ctx, const RECT& r, uint32_t topLeft, uint32_t bottomRight) {
  const RECT top{r.left, r.top, r.right, r.top + 1}, bottom{r.left, r.bottom - 1, r.right, r.bottom};
  const RECT left{r.left, r.top, r.left + 1, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
  Quad(ctx, top, {topLeft, topLeft, topLeft, topLeft});
  Quad(ctx, bottom, {bottomRight, bottomRight, bottomRight, bottomRight});
  Quad(ctx, left, {topLeft, topLeft, topLeft, topLeft});
  Quad(ctx, right, {bottomRight, bottomRight, bottomRight, bottomRight});
}

void CGWRenderSet::DrawFrameRect(CGWDrawContext* ctx, const RECT* r, uint32_t argb) {
  if (r != nullptr) Lines(ctx, *r, argb, argb);
}

void CGWRenderSet::Draw3DBox(CGWDrawContext* ctx, const RECT* r, bool pressed) {
  if (r == nullptr) return;
  Lines(ctx, *r, kOutline, kOutline);
  if (pressed)
    Lines(ctx, Inset(*r, 1), kPressed, kPressed);
  else
    Lines(ctx, Inset(*r, 1), kRaisedLight, kRaisedShadow);
}
