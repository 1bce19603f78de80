/*
 * Keeps a position and a thumb rectangle in step, in both directions. LayoutThumb derives the
 * rectangle from position, page and range; PosFromThumb goes the other way during a drag. A press
 * takes the mouse capture and fixes the pressed part, OnMouseMove then drags the thumb or repeats
 * the step, and a release or a lost capture ends the hold. Only the mouse handlers notify the
 * owner: SetPos, SetRange and SetPage stay silent, so an owner can call them from its handler
 * without a loop.
 */
#include "CGWScrollBarCtrl.h"

#include "CGWImageSrcManager.h"
#include "CGWPtInRect.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include "../MoveRectTo.h"

#include <Sys_CNRect.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr int kArrowLength = 16;
constexpr int kThumbWidth = 16;
constexpr uint32_t kMaxRepeatBurst = 100;
constexpr int kWheelNotch = 120;

// Indexed by the part codes 0 to 4 only; kThumb is 11 and would read past the table, so a thumb
// drag must not come here.
int OutsideCode(int part) {
  static constexpr int kOutside[] = {0, 8, 7, 10, 9};
  return kOutside[part];
}

// The pieces: arrows (up, down, pressed up, pressed down; then left, right and pressed),
// the vertical track and thumb in three pieces each, the horizontal track in three and its thumb.
struct Piece {
  uint32_t id;
  RECT rc;
};
constexpr Piece kPieces[] = {
    {37, {16, 272, 32, 288}}, {38, {32, 272, 48, 288}}, {39, {16, 288, 32, 304}}, {40, {32, 288, 48, 304}},
    {41, {40, 336, 56, 344}}, {42, {40, 344, 56, 352}}, {43, {40, 352, 56, 360}}, {44, {16, 336, 32, 344}},
    {45, {16, 344, 32, 352}}, {46, {16, 352, 32, 360}}, {48, {48, 272, 64, 288}}, {49, {64, 272, 80, 288}},
    {50, {48, 288, 64, 304}}, {51, {64, 288, 80, 304}}, {52, {64, 312, 72, 328}}, {53, {56, 312, 64, 328}},
    {54, {48, 312, 56, 328}}, {55, {64, 312, 80, 328}},
};
constexpr char kTexture[] = "ui\\image\\ui_003.tga";

// Hit codes the window object remembers for a pressed arrow; no hit test gives them.
constexpr int kLastArrowHit = 24, kFirstArrowHit = 25;

}  // namespace

void CGWScrollBarCtrl::RegisterImages(CGWImageSrcManager* src) {
  for (const Piece& p : kPieces) src->AddImage(p.id, kTexture, &p.rc, 1.0f, 0xFFFFFFFF, 0, true);
}

int CGWScrollBarCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_nPos = m_nPage = m_nMin = m_nMax = 0;
  RegisterImages(GetImageSrc());
  LayoutArrows();
  LayoutThumb();
  return GW_RESULT_HANDLED;
}

int CGWScrollBarCtrl::OnResize(int w, int h) {
  const int r = CGWBase::OnResize(w, h);
  LayoutArrows();
  LayoutThumb();
  return r;
}

int CGWScrollBarCtrl::OnMoveTo(int x, int y) {
  const int r = CGWBase::OnMoveTo(x, y);
  LayoutArrows();
  LayoutThumb();
  return r;
}

void CGWScrollBarCtrl::LayoutArrows() {
  RECT rc;
  GetClientRect(&rc);
  if (IsVertical()) {
    const int h = rc.bottom - rc.top;
    // A vertical bar too short for two full arrows splits its height: 20 high gives 10 each, 100
    // high gives 16 each.
    const int a = (h >= 1 && h < 2 * kArrowLength) ? h / 2 : kArrowLength;
    m_rcArrowFirst = {rc.left, rc.top, rc.right, rc.top + a};
    m_rcArrowLast = {rc.left, rc.bottom - a, rc.right, rc.bottom};
  } else {
    const int h = rc.bottom - rc.top;
    m_rcArrowFirst = {rc.left, rc.top, rc.left + h, rc.bottom};
    m_rcArrowLast = {rc.right - h, rc.top, rc.right, rc.bottom};
  }
}

// The thumb takes the page's share of the track, at least 1 pixel, and the rest is travel. With a
// track of 200, a range of 90 and a page of 10 it is 200 - 200 * 90 / 100 = 20 long, and a
// position 45 above the minimum puts it 45 * 180 / 90 = 90 along. The products are 64-bit so that
// large ranges do not overflow. Without a range the old rectangle stays.
void CGWScrollBarCtrl::LayoutThumb() {
  const int64_t range = Range();
  if (range <= 0) return;
  const int64_t track = TrackEnd() - TrackStart();
  const int len = static_cast<int>(std::max<int64_t>(1, track - track * range / (m_nPage + range)));
  const int offset = static_cast<int>(std::max<int64_t>(0, (m_nPos - m_nMin) * (track - len) / range));
  const int start = TrackStart() + offset;
  RECT rc;
  GetClientRect(&rc);
  if (IsVertical()) {
    m_rcThumb = {rc.left, start, rc.left + kThumbWidth, start + len};
    if (m_rcThumb.bottom > m_rcArrowLast.top) m_rcThumb.bottom = m_rcArrowLast.top - 1;
  } else {
    m_rcThumb = {start, rc.top + 1, start + len, rc.top - 1 + Metric(GWM_HSCROLL_H)};
  }
}

// Brings position and thumb into step after a change of either. A drag first turns the thumb into
// a position; the layout that follows snaps the thumb to that whole position. A bar without area
// is left alone.
void CGWScrollBarCtrl::Recalc(bool fromThumb) {
  RECT rc;
  GetClientRect(&rc);
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  if (Range() < 1) {
    m_nPos = m_nMin;
  } else if (fromThumb) {
    PosFromThumb();
  }
  LayoutThumb();
}

void CGWScrollBarCtrl::PosFromThumb() {
  const int free = TrackEnd() - TrackStart() - (ThumbEnd() - ThumbStart());
  if (free <= 0) {
    m_nPos = m_nMin;  // the thumb fills the track: no travel to measure
    return;
  }
  const double offset = ThumbStart() - TrackStart();
  // Adding 0.5 rounds to the nearest position: with 180 of travel and a range of 90, an offset of
  // 91 gives 45.5 + 0.5 = 46.
  m_nPos = m_nMin + static_cast<int>(offset * Range() / free + 0.5);
}

void CGWScrollBarCtrl::SetPos(int pos) {
  // The minimum is applied last, so it wins if the maximum lies below it.
  m_nPos = std::max(std::min(pos, m_nMax), m_nMin);
  LayoutThumb();
}

void CGWScrollBarCtrl::SetRange(int min, int max) {
  m_nMin = min;
  m_nMax = max;
  Recalc(false);
}

void CGWScrollBarCtrl::SetPage(int page) {
  m_nPage = page;
  Recalc(false);
}

// Moves the position only; the caller has to lay out the thumb, as Step and OnMouseWheel do.
void CGWScrollBarCtrl::LineBack(int n) {
  m_nPos = std::max(m_nPos - n, m_nMin);
}

void CGWScrollBarCtrl::LineForward(int n) {
  m_nPos = std::min(m_nPos + n, m_nMax);
}

// The arrows are tested first because a point on the first arrow also lies before the thumb. The
// track test looks only along the bar, so a point beside the thumb but level with it is kNone.
int CGWScrollBarCtrl::PartAt(POINT pt) const {
  if (GWPtInRect(m_rcArrowFirst, pt)) return kArrowFirst;
  if (GWPtInRect(m_rcArrowLast, pt)) return kArrowLast;
  if (GWPtInRect(m_rcThumb, pt)) return kThumb;
  const int along = IsVertical() ? pt.y : pt.x;
  if (along < ThumbStart()) return kTrackBefore;
  return along >= ThumbEnd() ? kTrackAfter : kNone;
}

bool CGWScrollBarCtrl::Step(int part) {
  switch (part) {
    case kArrowFirst:
      LineBack(1);
      break;
    case kArrowLast:
      LineForward(1);
      break;
    case kTrackBefore:
      LineBack(m_nPage);
      break;
    case kTrackAfter:
      LineForward(m_nPage);
      break;
    default:
      return false;
  }
  LayoutThumb();
  return true;
}

void CGWScrollBarCtrl::Notify(int part) {
  if (GetOwner() != nullptr) {
    // The position travels as unsigned, so the owner has to cast it back to int for a range below
    // zero.
    PostNotify(GetOwner(), GWSBN_POSCHANGED, static_cast<uint32_t>(m_nPos), 0, static_cast<uint32_t>(part),
               this);
  }
}

int CGWScrollBarCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_bHeld) {
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  }
  m_bHeld = true;
  ui->SetCapture(this);
  m_Repeat.Start(timeGetTime(), static_cast<uint32_t>(Metric(GWM_SCROLL_REPEAT_DELAY)),
                 static_cast<uint32_t>(Metric(GWM_SCROLL_REPEAT_INTERVAL)));
  m_nPart = m_nPressedPart = kNone;
  // A bar without a range still holds the capture until the release, but with no part, so moves go
  // to the base class.
  if (Range() <= 0) return GW_RESULT_HANDLED;
  const POINT pt{x, y};
  const int part = PartAt(pt);
  if (part == kThumb) {
    m_ptDragStart = pt;
    m_ptThumbStart = {m_rcThumb.left, m_rcThumb.top};
  } else if (Step(part)) {
    if (part == kArrowFirst || part == kArrowLast) ui->PlayUISound4();
    Notify(part);
  }
  m_nPart = m_nPressedPart = part;
  return GW_RESULT_HANDLED;
}

// The repeat of a held arrow or track runs only from here; no other handler asks the timer for due
// steps.
int CGWScrollBarCtrl::OnMouseMove(uint32_t keys, int x, int y) {
  if (!(keys & kLeftButton) || GetUISystem() == nullptr || GetUISystem()->GetCapture() != this || !m_bHeld ||
      m_nPart == kNone) {
    return CGWBase::OnMouseMove(keys, x, y);
  }
  if (m_nPressedPart == kThumb) {
    DragThumb({x, y});
  } else {
    TrackHeldPart({x, y});
  }
  return GW_RESULT_HANDLED;
}

void CGWScrollBarCtrl::DragThumb(POINT pt) {
  const int len = ThumbEnd() - ThumbStart();
  const int moved = IsVertical() ? pt.y - m_ptDragStart.y : pt.x - m_ptDragStart.x;
  // Measured from where the press found the thumb, not from the current rectangle: that one snaps
  // to whole positions, and the loss would add up.
  const int from = IsVertical() ? m_ptThumbStart.y : m_ptThumbStart.x;
  const int start = std::max(std::min(from + moved, TrackEnd() - len), TrackStart());
  if (IsVertical()) {
    MoveRectTo(m_rcThumb, m_rcThumb.left, start);
  } else {
    MoveRectTo(m_rcThumb, start, m_rcThumb.top);
  }
  Recalc(true);
  Notify(0);
}

bool CGWScrollBarCtrl::InPressedPart(POINT pt) const {
  if (m_nPressedPart == kArrowFirst) return GWPtInRect(m_rcArrowFirst, pt);
  if (m_nPressedPart == kArrowLast) return GWPtInRect(m_rcArrowLast, pt);
  RECT section;
  GetClientRect(&section);
  const bool before = m_nPressedPart == kTrackBefore;
  // The section ends at the thumb and shrinks as it moves, so paging stops when the thumb reaches
  // the pointer.
  const int from = before ? TrackStart() : ThumbEnd();
  const int to = before ? ThumbStart() : TrackEnd();
  if (IsVertical()) {
    section.top = from, section.bottom = to;
  } else {
    section.left = from, section.right = to;
  }
  return GWPtInRect(section, pt);
}

void CGWScrollBarCtrl::TrackHeldPart(POINT pt) {
  const bool track = m_nPressedPart == kTrackBefore || m_nPressedPart == kTrackAfter;
  const bool empty = m_nPressedPart == kTrackBefore ? ThumbStart() <= TrackStart() : ThumbEnd() >= TrackEnd();
  if (track && empty) return;  // the thumb has reached the end of the pressed section
  const uint32_t now = timeGetTime();
  if (!InPressedPart(pt)) {
    m_nPart = OutsideCode(m_nPressedPart);
    // Restarts the wait, so time spent off the part gives no repeats on return.
    m_Repeat.Hold(now);
    return;
  }
  m_nPart = m_nPressedPart;
  // TakeDue has already moved its base past the repeats due, so those above the limit are dropped,
  // not made up later.
  const uint32_t count = std::min(m_Repeat.TakeDue(now), kMaxRepeatBurst);
  for (uint32_t i = 0; i < count; ++i) {
    Step(m_nPressedPart);
    GetUISystem()->PlayUISound4();
    Notify(m_nPressedPart);
  }
}

int CGWScrollBarCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (!(buttons & kLeftButton) || ui == nullptr || ui->GetCapture() != this || !m_bHeld) {
    return CGWBase::OnButtonUp(buttons, keys, x, y);
  }
  m_bHeld = false;
  ui->ReleaseCapture();
  if (GetParent() != nullptr) ui->ActivateWindow(GetParent());
  m_nPart = kNone;
  return GW_RESULT_HANDLED;
}

void CGWScrollBarCtrl::OnCaptureLost(CGWBase* window) {
  // A hold left set would make OnButtonDown refuse later presses.
  m_bHeld = false;
  m_nPart = kNone;
  CGWBase::OnCaptureLost(window);
}

int CGWScrollBarCtrl::OnMouseWheel(uint32_t keys, int x, int y, int delta) {
  if (Range() <= 0) return CGWBase::OnMouseWheel(keys, x, y, delta);
  // One line for a message whatever its size: 240 moves as far as 120, and smaller turns are
  // swallowed, not summed.
  if (delta >= kWheelNotch) {
    LineBack(1);
  } else if (delta <= -kWheelNotch) {
    LineForward(1);
  } else {
    return GW_RESULT_HANDLED;
  }
  LayoutThumb();
  Notify(0);
  return GW_RESULT_HANDLED;
}

int CGWScrollBarCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const qvk::CNRect window(WindowRect());
  RECT visible;
  GetVisibleRect(&visible);
  if (ctx == nullptr || !(GetStyle() & GWS_VISIBLE) || window.IsRectEmpty() ||
      qvk::CNRect(visible).IsRectEmpty() || GetUISystem() == nullptr)
    return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  qvk::CNRect shown;
  if (!shown.IntersectRect(&visible, &window) || !(GetStyle() & (GWS_VSCROLL | GWS_HSCROLL)))
    return GW_RESULT_HANDLED;
  RECT first, last, thumb;
  ClientToScreenRectCopy(&first, &m_rcArrowFirst);
  ClientToScreenRectCopy(&last, &m_rcArrowLast);
  if (Range() > 0) {
    ClientToScreenRectCopy(&thumb, &m_rcThumb);
  } else {
    // Without a range LayoutThumb leaves its rectangle alone, so the whole client area stands in
    // for it.
    thumb = ClientRectScreen();
  }
  GetUISystem()->GetRenderSet()->DrawScrollBar(
      ctx, &window, &first, &last, &thumb, &visible, GetStyle(), GetUISystem()->IsActiveWindow(this) ? 1 : 0,
      GetPressedHit() == kLastArrowHit, GetPressedHit() == kFirstArrowHit, GetImageSrc());
  return GW_RESULT_HANDLED;
}
