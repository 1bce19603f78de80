/*
 * Draws the parts of UI windows: borders, captions, edges, backgrounds, scroll bars and buttons.
 * Plain shapes all end in Quad, which sends four coloured corners to the Direct3D 9 device.
 * Skinned parts choose image ids and target rectangles and leave the drawing to the image source,
 * and text goes to the engine's font manager. Border sizes and the gradient border's colours are
 * metrics of m_pUI, and the methods that need them draw nothing without it. Nothing is remembered
 * between calls, but DrawFrameBackground and DrawScrollBar can change a rectangle of the caller.
 */
#include "CGWRenderSet.h"

#include "CGWBase.h"
#include "CGWImageSrcManager.h"
#include "CGWUIObject.h"
#include "CGWUISystem.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <iterator>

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

// Window edges: corners and sides, then the top row used under a caption.
constexpr uint32_t kEdgeTopLeft = 7, kEdgeTop = 8, kEdgeTopRight = 9, kEdgeLeft = 10, kEdgeRight = 11;
constexpr uint32_t kEdgeBottomLeft = 12, kEdgeBottom = 13, kEdgeBottomRight = 14, kEdgeCaptionRow = 17;

// The nine-piece frame background (top-left to bottom-right, then the centre) and its fill.
constexpr uint32_t kFramePieces = 78, kFrameFill = 87;

// Scroll-bar pieces.
constexpr uint32_t kUpArrow = 37, kDownArrow = 38, kUpPressed = 39, kDownPressed = 40;
constexpr uint32_t kVTrackTop = 41, kVTrack = 42, kVTrackBottom = 43, kVThumbTop = 44, kVThumb = 45,
                   kVThumbBottom = 46;
constexpr uint32_t kLeftArrow = 48, kRightArrow = 49, kLeftPressed = 50, kRightPressed = 51;
constexpr uint32_t kHTrackRight = 52, kHTrack = 53, kHTrackLeft = 54, kHThumb = 55;
constexpr int kBarWidth = 16, kBarPiece = 8, kHTrackEnd = 14, kHThumbInset = 3;

// Button faces: one image per state, or three pieces per state.
constexpr uint32_t kFaceImage = 144, kFacePieces = 148;
constexpr int kFaceDisabled = 3;

// {0, 0, 20, 10} by 3 gives {3, 3, 17, 7}. There is no lower limit: a side shorter than twice the
// inset comes out reversed.
RECT Inset(const RECT& r, int by) {
  return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

// The colours are for top-left, top-right, bottom-left and bottom-right, in that order. The device
// blends between them, so four equal values give a flat fill and two pairs a gradient.
void CGWRenderSet::Quad(CGWDrawContext* ctx, const RECT& r, const uint32_t (&corners)[4]) {
  if (ctx == nullptr || ctx->m_pd3dDevice == nullptr) return;
  const float x0 = float(r.left), y0 = float(r.top), x1 = float(r.right), y1 = float(r.bottom);
  // This zigzag order is what a strip of two triangles needs; going round the corners in a circle
  // would leave part of the rectangle unfilled.
  const qvk::t_NDxTLVertex v[4] = {{x0, y0, 1.0f, 1.0f, corners[0], 0, 0.0f, 0.0f},
                                   {x1, y0, 1.0f, 1.0f, corners[1], 0, 1.0f, 0.0f},
                                   {x0, y1, 1.0f, 1.0f, corners[2], 0, 0.0f, 1.0f},
                                   {x1, y1, 1.0f, 1.0f, corners[3], 0, 1.0f, 1.0f}};
  IDirect3DDevice9* device = ctx->m_pd3dDevice;
  // Unbinds the texture of stage 0, so that one left by an earlier draw cannot mix into the plain
  // colours.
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

// The lines are one pixel thick and lie inside the rectangle: with bottom 10 the lowest row is 9.
// The sides are drawn after top and bottom and so own the corners: bottom-left takes the topLeft
// colour and top-right the bottomRight one.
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

// Two rings, the outline and one a pixel further in. The inner one makes the difference: light at
// top and left with a shadow at bottom and right looks raised, one even grey looks pressed.
void CGWRenderSet::Draw3DBox(CGWDrawContext* ctx, const RECT* r, bool pressed) {
  if (r == nullptr) return;
  Lines(ctx, *r, kOutline, kOutline);
  if (pressed)
    Lines(ctx, Inset(*r, 1), kPressed, kPressed);
  else
    Lines(ctx, Inset(*r, 1), kRaisedLight, kRaisedShadow);
}

// Top and bottom strips shade downwards, the sides from left to right. So from lies on the outer
// edge at the top and left but on the inner edge at the bottom and right. The sides come last and
// cover the corners.
void CGWRenderSet::Bands(CGWDrawContext* ctx, const RECT& r, int w, int h, uint32_t from, uint32_t to) {
  const uint32_t down[4] = {from, from, to, to}, across[4] = {from, to, from, to};
  Quad(ctx, {r.left, r.top, r.right - w, r.top + h}, down);
  Quad(ctx, {r.left, r.bottom - h, r.right - w, r.bottom}, down);
  Quad(ctx, {r.left, r.top, r.left + w, r.bottom}, across);
  Quad(ctx, {r.right - w, r.top, r.right, r.bottom}, across);
}

void CGWRenderSet::Draw3DBorder(CGWDrawContext* ctx, const RECT* r, uint32_t style, bool active) {
  if (r == nullptr || m_pUI == nullptr) return;
  // Without the border style the width is 0, and the four strips have no area and show nothing.
  const int w = (style & GWS_BORDER) ? m_pUI->GetMetric(GWM_BORDER_W) : 0;
  // The metric call also serves for colours, so its result is cast back to an unsigned ARGB value.
  const uint32_t from = uint32_t(m_pUI->GetMetric(active ? kActiveBorderFrom : kBorderFrom));
  const uint32_t to = uint32_t(m_pUI->GetMetric(active ? kActiveBorderTo : kBorderTo));
  Bands(ctx, *r, w, w, from, to);
}

// All four strips have the same opaque colour, so their overlap at the corners does not show.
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
  // The active bar is one pixel taller than the metric.
  const int height = m_pUI->GetMetric(GWM_CAPTION_H) + (active ? 1 : 0);
  const bool boxes = (style & (GWS_CLOSEBOX | GWS_NORMALBOX | GWS_MINBOX)) != 0;
  const uint32_t first = active ? kActiveCaption : kInactiveCaption;
  // Only the inactive bar has a separate right cap for windows with boxes: image 5 with any of the
  // three styles, otherwise 4. The active bar ends in image 90 either way.
  const uint32_t right = active ? kActiveCaption + 2 : (boxes ? kInactiveCaptionBoxes : kInactiveCaption + 2);
  const LONG l = window->left, t = window->top, r = window->right;
  // The caps keep 16 pixels each and the middle takes the rest: a window from 0 to 200 gives 0 to
  // 16, 16 to 184 and 184 to 200.
  const RECT pieces[3] = {{l, t, l + kCapWidth, t + height},
                          {l + kCapWidth, t, r - kCapWidth, t + height},
                          {r - kCapWidth, t, r, t + height}};
  src->DrawImage(ctx, first, &pieces[0], nullptr);
  src->DrawImage(ctx, first + 1, &pieces[1], nullptr);
  src->DrawImage(ctx, right, &pieces[2], nullptr);
}

// Shared by the three caption boxes. The object works out where the part lies for the given window
// rectangle, so the callers choose only the part and the image.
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
  // The missing style outweighs the pressed state. The shift for a maximised window is added
  // afterwards and so applies to all three images: pressed becomes 31 + 3 = 34.
  uint32_t id = !(style & GWS_NORMALBOX) ? kNormalAbsent : (pressed ? kNormalPressed : kNormalBox);
  if (style & GWS_MAXIMIZED) id += kMaximisedShift;
  DrawPartImage(ctx, window, obj, GW_PART_NORMALIZE, id);
}

void CGWRenderSet::DrawMinimizeBox(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj, uint32_t style,
                                   bool minimised, bool pressed) {
  // Without the style image 29 stays, whatever the other flags say. A minimised window shows the
  // normalize box's images 30 and 31 in this place instead of 27 and 28.
  uint32_t id = kMinAbsent;
  if (style & GWS_MINBOX)
    id = minimised ? (pressed ? kNormalPressed : kNormalBox) : (pressed ? kMinPressed : kMinBox);
  DrawPartImage(ctx, window, obj, GW_PART_MINIMIZE, id);
}

// Along the top and left c2 is the outer colour and c1 the inner; along the bottom and right c3 is
// the inner and c4 the outer. All strips run the full length, so the later sides cover the
// corners.
void CGWRenderSet::DrawGradientFrame(CGWDrawContext* ctx, const RECT* r, int thickness, uint32_t c1, uint32_t c2,
                                     uint32_t c3, uint32_t c4) {
  if (r == nullptr) return;
  const int t = thickness;
  Quad(ctx, {r->left, r->top, r->right, r->top + t}, {c2, c2, c1, c1});
  Quad(ctx, {r->left, r->bottom - t, r->right, r->bottom}, {c3, c3, c4, c4});
  Quad(ctx, {r->left, r->top, r->left + t, r->bottom}, {c2, c1, c2, c1});
  Quad(ctx, {r->right - t, r->top, r->right, r->bottom}, {c3, c4, c3, c4});
}

// The common way to the font manager for DrawText and DrawButton. Without a context, a text or the
// engine's font manager it draws nothing.
void CGWRenderSet::Text(CGWDrawContext* ctx, int x, int y, const RECT* clip, uint32_t fontID, const char16_t* text,
                        uint32_t argb) {
  qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (ctx == nullptr || text == nullptr || game == nullptr || game->m_pFontMan == nullptr) return;
  game->m_pFontMan->DrawTextW(ctx->m_pd3dDevice, x, y, clip, int(fontID), text, -1, argb);
}

void CGWRenderSet::DrawText(CGWDrawContext* ctx, int x, int y, uint32_t fontID, const char16_t* text,
                            uint32_t argb) {
  Text(ctx, x, y, nullptr, fontID, text, argb);
}

// Draws the frame from eight images: three along the top, one for each side and three along the
// bottom. A minimised window gets none.
void CGWRenderSet::DrawWindowEdges(CGWDrawContext* ctx, const RECT* window, CGWUIObject* obj,
                                   CGWImageSrcManager* src, bool, bool minimised, bool, uint32_t style) {
  if (minimised || obj == nullptr || window == nullptr || src == nullptr || m_pUI == nullptr) return;
  const int b = m_pUI->GetMetric(GWM_BORDER_W);
  // Under a caption the top row moves down by the caption's height and uses images 17 to 19
  // instead of 7 to 9. With border 4 and caption 20 that row covers 20 to 24 below the top, and
  // the sides start at 24.
  const int drop = (style & GWS_CAPTION) ? m_pUI->GetMetric(GWM_CAPTION_H) : 0;
  const uint32_t row = (style & GWS_CAPTION) ? kEdgeCaptionRow : kEdgeTopLeft;
  RECT top, bottom, left, right;
  obj->GetPartRect(GW_PART_EDGE_TOP, &top, window);
  obj->GetPartRect(GW_PART_EDGE_BOTTOM, &bottom, window);
  obj->GetPartRect(GW_PART_EDGE_LEFT, &left, window);
  obj->GetPartRect(GW_PART_EDGE_RIGHT, &right, window);
  const LONG t = top.top + drop;
  const RECT pieces[] = {{top.left, t, top.left + b, t + b},
                         {top.left + b, t, top.right - b, t + b},
                         {top.right - b, t, top.right, t + b},
                         {left.left, left.top + b + drop, left.right, left.bottom - b},
                         {right.left, right.top + b + drop, right.right, right.bottom - b},
                         {bottom.left, bottom.top, bottom.left + b, bottom.top + b},
                         {bottom.left + b, bottom.top, bottom.right - b, bottom.top + b},
                         {bottom.right - b, bottom.top, bottom.right, bottom.top + b}};
  // Paired with the rectangles by index, so both arrays must keep the same order.
  const uint32_t ids[] = {row,      row + 1,         row + 2,     kEdgeLeft,       kEdgeRight,
                          kEdgeBottomLeft, kEdgeBottom, kEdgeBottomRight};
  // The top row's ids are made by adding 1 and 2 to row, which needs consecutive numbers; this
  // checks it for 7 to 9.
  static_assert(kEdgeTop == kEdgeTopLeft + 1 && kEdgeTopRight == kEdgeTopLeft + 2);
  for (size_t i = 0; i < std::size(ids); ++i) src->DrawImage(ctx, ids[i], &pieces[i], nullptr);
}

// Shrinks the caller's rectangle and draws a border around the result; an early return leaves it
// as it was. {0, 0, 100, 50} becomes {1, 0, 100, 49} with a caption and {1, 1, 99, 50} without.
void CGWRenderSet::DrawFrameBackground(CGWDrawContext* ctx, RECT* r, bool draw, bool caption) {
  if (!draw || r == nullptr || m_pUI == nullptr) return;
  *r = caption ? RECT{r->left + 1, r->top, r->right, r->bottom - 1}
               : RECT{r->left + 1, r->top + 1, r->right - 1, r->bottom};
  const int b = m_pUI->GetMetric(GWM_BORDER_W), h = m_pUI->GetMetric(GWM_BORDER_H);
  const LONG l = r->left, t = r->top, rr = r->right, bb = r->bottom;
  // The first eight lie around the shrunk rectangle and reach beyond it by the border metrics, the
  // ninth is the rectangle itself. The index is added to image 78, so the order here selects the
  // image.
  const RECT pieces[] = {{l - b, t - h, l, t},   {l, t - h, rr, t},   {rr, t - h, rr + b, t},
                         {l - b, t, l, bb},      {rr, t, rr + b, bb}, {l - b, bb, l, bb + h},
                         {l, bb, rr, bb + h},    {rr, bb, rr + b, bb + h}, *r};
  CGWImageSrcManager* src = m_pUI->GetImageSrc();
  for (size_t i = 0; i < std::size(pieces); ++i) src->DrawImage(ctx, kFramePieces + uint32_t(i), &pieces[i], nullptr);
  // Covers the ring and the centre together and is drawn last, over the nine pieces.
  const RECT fill{l - b, t - h, rr + b, bb + h};
  src->DrawImageRect(ctx, kFrameFill, &fill, 0, 0);
}

// The first arrow is the up or left one, the last the down or right one. The track is worked out
// from the space between them, and the vertical style wins if both are set. The thumb is drawn
// over the track.
void CGWRenderSet::DrawScrollBar(CGWDrawContext* ctx, const RECT*, const RECT* firstArrow, const RECT* lastArrow,
                                 RECT* thumb, const RECT*, uint32_t style, uint32_t, bool lastPressed,
                                 bool firstPressed, CGWImageSrcManager* src) {
  if (firstArrow == nullptr || lastArrow == nullptr || thumb == nullptr) return;
  // A caller may leave the image source out; the one of m_pUI then takes its place.
  if (src == nullptr) {
    if (m_pUI == nullptr) return;
    src = m_pUI->GetImageSrc();
  }
  const RECT& fa = *firstArrow;
  const RECT& la = *lastArrow;
  if (style & GWS_VSCROLL) {
    const LONG x = fa.left;
    const RECT top{x, fa.bottom, x + kBarWidth, fa.bottom + kBarPiece};
    const RECT bottom{x, la.top - kBarPiece, x + kBarWidth, la.top};
    // The middle fills what the two 8-pixel ends leave: with arrows ending at 16 and starting at
    // 116, the ends take 16 to 24 and 108 to 116 and the middle 24 to 108.
    const RECT middle{x, top.bottom, x + kBarWidth, bottom.top};
    src->DrawImage(ctx, kVTrackTop, &top, nullptr);
    src->DrawImage(ctx, kVTrackBottom, &bottom, nullptr);
    src->DrawImage(ctx, kVTrack, &middle, nullptr);
    // Two ends of 8 pixels need 16; in a shorter thumb they would overlap and the body would turn
    // negative, so none is drawn. At exactly 16 the body has no height.
    if (thumb->bottom - thumb->top >= kBarWidth) {
      const LONG tx = thumb->left;
      const RECT head{tx, thumb->top, tx + kBarWidth, thumb->top + kBarPiece};
      const RECT tail{tx, thumb->bottom - kBarPiece, tx + kBarWidth, thumb->bottom};
      const RECT body{tx, head.bottom, tx + kBarWidth, tail.top};
      src->DrawImage(ctx, kVThumbTop, &head, nullptr);
      src->DrawImage(ctx, kVThumbBottom, &tail, nullptr);
      src->DrawImage(ctx, kVThumb, &body, nullptr);
    }
    src->DrawImage(ctx, lastPressed ? kDownPressed : kDownArrow, &la, nullptr);
    src->DrawImage(ctx, firstPressed ? kUpPressed : kUpArrow, &fa, nullptr);
  } else if (style & GWS_HSCROLL) {
    // Leaves one pixel free above and below, so the track is 14 high in the 16-pixel bar.
    const LONG t = fa.top + 1, b = fa.top + kBarWidth - 1;
    const RECT left{fa.left + kHTrackEnd, t, fa.left + 2 * kHTrackEnd, b};
    const RECT right{la.left - kHTrackEnd, t, la.left, b};
    const RECT middle{fa.right, t, la.left - kHTrackEnd, b};
    src->DrawImage(ctx, kHTrackLeft, &left, nullptr);
    src->DrawImage(ctx, kHTrackRight, &right, nullptr);
    src->DrawImage(ctx, kHTrack, &middle, nullptr);
    // Measures the room between the arrows, not the thumb. When it is enough, the caller's thumb
    // is itself shrunk by 3 on each side, {20, 0, 60, 16} to {23, 3, 57, 13}, so passing the same
    // rectangle again would shrink it further.
    if (la.left - fa.right >= kBarWidth) {
      *thumb = Inset(*thumb, kHThumbInset);
      src->DrawImage(ctx, kHThumb, thumb, nullptr);
    }
    src->DrawImage(ctx, lastPressed ? kRightPressed : kRightArrow, &la, nullptr);
    src->DrawImage(ctx, firstPressed ? kLeftPressed : kLeftArrow, &fa, nullptr);
  }
}

// State 0 takes the normal colour, 3 the other one, and both 1 and 2 the pressed one. Only state 1
// gets the sunken box: state 2 is a raised box in the pressed colour, and state 3 has no box.
void CGWRenderSet::PlainFace(CGWDrawContext* ctx, const RECT* r, uint32_t cNormal, uint32_t cPressed,
                             uint32_t cOther, int state) {
  static constexpr int kPressedState = 1;
  FillRect(ctx, r, state == 0 ? cNormal : (state == kFaceDisabled ? cOther : cPressed));
  if (state != kFaceDisabled) Draw3DBox(ctx, r, state == kPressedState);
}

// Checks all three images before drawing, so a false result means that nothing was drawn.
bool CGWRenderSet::ThreePieces(CGWDrawContext* ctx, CGWImageSrcManager* src, uint32_t first, const RECT& r) {
  const CGWImageInfo* left = src->GetImageInfo(first);
  const CGWImageInfo* middle = src->GetImageInfo(first + 1);
  const CGWImageInfo* right = src->GetImageInfo(first + 2);
  if (left == nullptr || middle == nullptr || right == nullptr) return false;
  // Every piece in its own height from the face's top; the caps in their own width, the middle between them.
  const SIZE ls = left->SourceSize(), ms = middle->SourceSize(), rs = right->SourceSize();
  // On a face from 0 to 100 with caps 12 and 10 wide the middle runs from 12 to 90.
  const RECT l{r.left, r.top, r.left + ls.cx, r.top + ls.cy},
      rr{r.right - rs.cx, r.top, r.right, r.top + rs.cy};
  const RECT m{l.right, r.top, rr.left, r.top + ms.cy};
  src->DrawImage(ctx, first, &l, nullptr);
  src->DrawImage(ctx, first + 2, &rr, nullptr);
  // On a face no wider than the two caps there is no room between them, and the middle is left
  // out.
  if (m.right > m.left) src->DrawImage(ctx, first + 1, &m, nullptr);
  return true;
}

void CGWRenderSet::DrawButtonFace(CGWDrawContext* ctx, const RECT* r, const RECT*, CGWImageSrcManager* src,
                                  uint32_t cNormal, uint32_t cPressed, uint32_t cOther, int state) {
  // Limits the state to 0 to 3, which keeps the ids computed below within 144 to 147 and 148 to
  // 159.
  if (r == nullptr || state < 0 || state > kFaceDisabled) return;
  // The image of state 0 decides for the whole button. If it exists, another state without its own
  // image gets the plain face and not the three pieces.
  if (src != nullptr && src->HasImage(kFaceImage)) {
    if (src->HasImage(kFaceImage + uint32_t(state)))
      src->DrawImage(ctx, kFaceImage + uint32_t(state), r, nullptr);
    else
      PlainFace(ctx, r, cNormal, cPressed, cOther, state);
  } else if (src != nullptr && src->HasImage(kFacePieces)) {
    // Each state has three consecutive images, so state 2 starts at 148 + 6 = 154.
    ThreePieces(ctx, src, kFacePieces + 3 * uint32_t(state), *r);
  } else {
    PlainFace(ctx, r, cNormal, cPressed, cOther, state);
  }
}

// Draws the face first and the caption over it. Without an image source neither appears, although
// DrawButtonFace alone would fall back to the plain colours.
void CGWRenderSet::DrawButton(CGWDrawContext* ctx, const std::u16string& text, const RECT* face, const RECT* clip,
                              const POINT* textPos, int skip, CGWImageSrcManager* src, uint32_t textColor,
                              uint32_t cNormal, uint32_t cPressed, uint32_t cOther, int state, uint32_t fontID) {
  if (src == nullptr) return;
  DrawButtonFace(ctx, face, clip, src, cNormal, cPressed, cOther, state);
  // skip is the number of UTF-16 units left off at the front: 2 turns "Close" into "ose". An empty
  // text, or a skip that reaches its end, leaves just the face.
  if (textPos == nullptr || skip < 0 || size_t(skip) >= text.size()) return;
  Text(ctx, textPos->x, textPos->y, clip, fontID, text.c_str() + skip, textColor);
}
