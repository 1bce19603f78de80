#include "CGWRenderSet.h"

#include "CGWBase.h"
#include "CGWImageSrcManager.h"
#include "CGWUIObject.h"
#include "CGWUISystem.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

namespace {

constexpr uint32_t kOutline = 0xFF000000;
constexpr uint32_t kRaisedLight = 0xFFFFFFFF;
constexpr uint32_t kRaisedShadow = 0xFFC4C4C4;
constexpr uint32_t kPressed = 0xFF7F7F7F;
constexpr uint32_t kBorderColour = 0xFF403080;
constexpr int kCapWidth = 16;

// Metric indexes of the border colour pairs.
constexpr int kBorderFrom = 40, kBorderTo = 41, kActiveBorderFrom = 42, kActiveBorderTo = 43;

// Caption-bar images: left cap, middle, right cap.
constexpr uint32_t kActiveCaption = 88, kInactiveCaption = 2, kInactiveCaptionBoxes = 5;
constexpr uint32_t kCloseBox = 24, kClosePressed = 25;
constexpr uint32_t kMinBox = 27, kMinPressed = 28, kMinAbsent = 29;
constexpr uint32_t kNormalBox = 30, kNormalPressed = 31, kNormalAbsent = 32, kMaximisedShift = 3;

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

void CGWRenderSet::Bands(CGWDrawContext* ctx, const RECT& r, int w, int h, uint32_t from, uint32_t to) {
  const uint32_t down[4] = {from, from, to, to}, across[4] = {from, to, from, to};
  Quad(ctx, {r.left, r.top, r.right - w, r.top + h}, down);
  Quad(ctx, {r.left, r.bottom - h, r.right - w, r.bottom}, down);
  Quad(ctx, {r.left, r.top, r.left + w, r.bottom}, across);
  Quad(ctx, {r.right - w, r.top, r.right, r.bottom}, across);
}

void CGWRenderSet::Draw3DBorder(CGWDrawContext* ctx, const RECT* r, uint32_t style, bool active) {
  if (r == nullptr || m_pUI == nullptr) return;
  const int w = (style & GWS_BORDER) ? m_pUI->GetMetric(GWM_BORDER_W) : 0;
  const uint32_t from = uint32_t(m_pUI->GetMetric(active ? kActiveBorderFrom : kBorderFrom));
  const uint32_t to = uint32_t(m_pUI->GetMetric(active ? kActiveBorderTo : kBorderTo));
  Bands(ctx, *r, w, w, from, to);
}

void CGWRenderSet::DrawPlainBorder(CGWDrawContext* ctx, const RECT* r) {
  if (r == nullptr || m_pUI == nullptr) return;
  const int w = m_pUI->GetMetric(GWM_INNER_W), h = m_pUI->GetMetric(GWM_INNER_H);
  const uint32_t c[4] = {kBorderColour, kBorderColour, kBorderColour, kBorderColour};
  Quad(ctx, {r->left, r->top, r->right, r->top + h}, c);
  Quad(ctx, {r->left, r->bottom - h, r->right, r->bottom}, c);
  Quad(ctx, {r->left, r->top, r->left + w, r->bottom}, c);
  Quad(ctx, {r->right - w, r->top, r->right, r->bottom}, c);
}

void CGWRenderSet::DrawCaptionBar(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj,
                                  CGWImageSrcManager* src, uint32_t style, bool active) {
  if (window == nullptr || obj == nullptr || src == nullptr || m_pUI == nullptr) return;
  const int height = m_pUI->GetMetric(GWM_CAPTION_H) + (active ? 1 : 0);
  const bool boxes = (style & (GWS_CLOSEBOX | GWS_NORMALBOX | GWS_MINBOX)) != 0;
  const uint32_t first = active ? kActiveCaption : kInactiveCaption;
  const uint32_t right = active ? kActiveCaption + 2 : (boxes ? kInactiveCaptionBoxes : kInactiveCaption + 2);
  const LONG l = window->left, t = window->top, r = window->right;
  const RECT pieces[3] = {{l, t, l + kCapWidth, t + height},
                          {l + kCapWidth, t, r - kCapWidth, t + height},
                          {r - kCapWidth, t, r, t + height}};
  src->DrawImage(ctx, first, &pieces[0], nullptr);
  src->DrawImage(ctx, first + 1, &pieces[1], nullptr);
  src->DrawImage(ctx, right, &pieces[2], nullptr);
}

void CGWRenderSet::DrawPartImage(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, int part,
                                 uint32_t id) {
  if (window == nullptr || obj == nullptr || m_pUI == nullptr) return;
  RECT rc;
  obj->GetPartRect(part, &rc, window);
  m_pUI->GetImageSrc()->DrawImage(ctx, id, &rc, nullptr);
}

void CGWRenderSet::DrawCloseBox(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, bool pressed) {
  DrawPartImage(ctx, window, obj, GW_PART_CLOSE, pressed ? kClosePressed : kCloseBox);
}

void CGWRenderSet::DrawNormalizeBox(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, uint32_t style,
                                    bool, bool pressed) {
  uint32_t id = !(style & GWS_NORMALBOX) ? kNormalAbsent : (pressed ? kNormalPressed : kNormalBox);
  if (style & GWS_MAXIMIZED) id += kMaximisedShift;
  DrawPartImage(ctx, window, obj, GW_PART_NORMALIZE, id);
}

void CGWRenderSet::DrawMinimizeBox(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, uint32_t style,
                                   bool minimised, bool pressed) {
  uint32_t id = kMinAbsent;
  if (style & GWS_MINBOX)
    id = minimised ? (pressed ? kNormalPressed : kNormalBox) : (pressed ? kMinPressed : kMinBox);
  DrawPartImage(ctx, window, obj, GW_PART_MINIMIZE, id);
}
