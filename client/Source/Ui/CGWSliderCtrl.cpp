/*
 * Runs a horizontal slider that converts between pointer positions and integers and draws track,
 * marks and thumb. Clicks, drags and wheel turns all end in Change, which asks the owner, stores
 * the value through SetValue and then reports it. A press takes the capture and records the start
 * points from which OnMouseMove measures; release or loss of the capture ends the drag.
 * LayoutTrack must have run before positions are converted, since the conversions rest on the
 * track's width.
 */
#include "CGWSliderCtrl.h"

#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"
#include "CGWPressCapture.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include "../MoveRectTo.h"

#include <Sys_CNRect.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kOrientationBits = GWS_VSCROLL | GWS_HSCROLL;
constexpr int kWheelNotch = 120;
constexpr RECT kThumb{0, 0, 11, 20};
constexpr int kTrackHeight = 20;

const CGWSkinPartName kSliderParts[] = {
    {"GW_IMG_ID_SLIDER_BASE_L", 144}, {"GW_IMG_ID_SLIDER_BASE_C", 145},  {"GW_IMG_ID_SLIDER_BASE_R", 146},
    {"GW_IMG_ID_SLIDER_CURSOR", 147}, {"GW_IMG_ID_SLIDER_SCALE_L", 148}, {"GW_IMG_ID_SLIDER_SCALE_S", 149},
    {"dummy", CGWSkinPartName::kEnd},
};
constexpr CGWThreePartIDs kBase{144, 145, 146};
constexpr uint32_t kThumbImage = 147, kEndMark = 148, kInnerMark = 149;
constexpr int kMarkTop = 13;  // the scale marks, below the top of the track

}  // namespace

int CGWSliderCtrl::LoadSkin(const char* bcvFile) {
  return LoadSkinImages(bcvFile, kSliderParts);
}

bool CGWSliderCtrl::PreCreateWindow(CGWCreateParams* params) {
  params->m_dwStyle &= ~kOrientationBits;  // horizontal always, and no scroll bars
  m_nOrient = kHorizontal;
  return true;
}

int CGWSliderCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_rcThumb = kThumb;
  m_nValue = 0;
  LayoutTrack();
  if (!(GetExStyle() & GWSLS_EX_OWNSKIN)) SetSkin("ui\\sliderctrl.bcv");
  return GW_RESULT_HANDLED;
}

int CGWSliderCtrl::OnResize(int w, int h) {
  const int r = CGWBase::OnResize(w, h);
  LayoutTrack();
  return r;
}

void CGWSliderCtrl::LayoutTrack() {
  RECT client;
  GetClientRect(&client);
  // A client right edge of 111 gives a track from 5 to 105, 100 pixels wide.
  m_rcTrack = {kMarginLeft, 0, client.right - kMarginRight, kTrackHeight};
}

double CGWSliderCtrl::Scale() const {
  if (m_nMax == m_nMin) return 0.0;
  // Negative for a reversed range, which cancels out in use: with min 10, max 0 and 100 pixels the
  // scale is -10, and value 4 lies at -6 * -10 = 60.
  return static_cast<double>(TrackWidth()) / (m_nMax - m_nMin);
}

void CGWSliderCtrl::SetValue(int value) {
  if (m_nMin == m_nMax) return;
  // std::clamp needs its bounds in order, and the range may be reversed.
  m_nValue = std::clamp(value, std::min(m_nMin, m_nMax), std::max(m_nMin, m_nMax));
  // Track margin and thumb centre are both 5, so the distance along the track is directly the
  // thumb's left edge: value 3 of 0 to 10 on 100 pixels gives left 30 and centre 35, which is 30
  // into the track.
  MoveRectTo(m_rcThumb, static_cast<int>((m_nValue - m_nMin) * Scale()), m_rcThumb.top);
}

int CGWSliderCtrl::ValueAt(int x) const {
  if (TrackWidth() <= 0 || m_nMax == m_nMin) return m_nMin;
  // Rounds toward min, unlike ValueFromThumb: for 0 to 10 on a track from 5 to 105, x = 44 gives
  // 3.9 and so 3, while a thumb centred at 44 gives 4.
  const int value =
      m_nMin + static_cast<int>(static_cast<double>(x - m_rcTrack.left) * (m_nMax - m_nMin) / TrackWidth());
  return std::clamp(value, std::min(m_nMin, m_nMax), std::max(m_nMin, m_nMax));
}

int CGWSliderCtrl::ValueFromThumb() const {
  const int centre = m_rcThumb.left + kThumbCentre;
  if (centre <= m_rcTrack.left || TrackWidth() <= 0) return m_nMin;
  if (centre >= m_rcTrack.right) return m_nMax;
  return m_nMin + static_cast<int>(
                      static_cast<double>(centre - m_rcTrack.left) * (m_nMax - m_nMin) / TrackWidth() + 0.5);
}

int CGWSliderCtrl::Change(int value) {
  int proposed = value;
  // The owner may write to this local, which is read right after the call, so the notification has
  // to be handled before PostNotify returns. A refusal leaves the value untouched.
  if (PostNotify(GetOwner(), GWSLN_CHANGING, static_cast<uint32_t>(m_nValue),
                 reinterpret_cast<uintptr_t>(&proposed), 0, this) == GW_RESULT_FAIL) {
    return GW_RESULT_FAIL;
  }
  // SetValue also clamps whatever the owner wrote. The report below goes out even when the value
  // ends up the same.
  SetValue(proposed);
  if (PostNotify(GetOwner(), GWSLN_CHANGED, static_cast<uint32_t>(m_nValue), 0, 0, this) == GW_RESULT_FAIL)
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWSliderCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_bDragging ||
      GetOwner() == nullptr) {
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  }
  // The change comes first so that the thumb already stands at the clicked value when its start is
  // recorded. If it fails, neither drag nor capture begins.
  if (Change(ValueAt(x)) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_ptDragStart = {x, y};
  m_ptThumbStart = {m_rcThumb.left, m_rcThumb.top};
  m_bDragging = true;
  ui->SetCapture(this);
  return GW_RESULT_HANDLED;
}

int CGWSliderCtrl::OnMouseMove(uint32_t keys, int x, int y) {
  if (!m_bDragging || !(keys & kLeftButton) || !CGWPressCapture::Holds(this) || x == m_ptDragStart.x)
    return CGWBase::OnMouseMove(keys, x, y);
  // Measured from the press, not from the last position, because Change snaps the thumb to its
  // value's pixel. With 10 pixels per value, successive moves of 3 pixels would otherwise fall
  // back each time and never reach the next value.
  int left = m_ptThumbStart.x + (x - m_ptDragStart.x);
  if (left + kThumbCentre < m_rcTrack.left) left = m_rcTrack.left - kThumbCentre;
  if (left >= m_rcTrack.right) left = m_rcTrack.right - kThumbCentre;
  MoveRectTo(m_rcThumb, left, m_rcThumb.top);
  return Change(ValueFromThumb());
}

int CGWSliderCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if (!(buttons & kLeftButton) || !CGWPressCapture::Holds(this) || !m_bDragging)
    return CGWBase::OnButtonUp(buttons, keys, x, y);
  m_bDragging = false;
  GetUISystem()->ReleaseCapture();
  // A release in the press's column counts as a click and sends the owner another pair of
  // notifications.
  if (x == m_ptDragStart.x) return Change(ValueAt(x));
  return GW_RESULT_HANDLED;
}

int CGWSliderCtrl::OnMouseWheel(uint32_t keys, int x, int y, int delta) {
  // A reversed range is left to the base class, as the clamp below takes min and max in that
  // order.
  if (GetOwner() == nullptr || m_nMax <= m_nMin) return CGWBase::OnMouseWheel(keys, x, y, delta);
  int value = m_nValue;
  // One step per message however large the turn: 240 still lowers the value by 1. Smaller turns
  // than 120 keep the value but still notify the owner.
  if (delta >= kWheelNotch) --value;
  if (delta <= -kWheelNotch) ++value;
  return Change(std::clamp(value, m_nMin, m_nMax));
}

void CGWSliderCtrl::OnCaptureLost(CGWBase* window) {
  m_bDragging = false;
  CGWBase::OnCaptureLost(window);
}

int CGWSliderCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& visible = VisibleClientRect();
  if (ctx == nullptr || qvk::CNRect(visible).IsRectEmpty()) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  const RECT& client = ClientRectScreen();
  CGWImageSrcManager* images = GetImageSrc();
  CGWEditCtrl::DrawThreePart(ctx, &client, images, &kBase);
  images->DrawImageAt(ctx, kEndMark, client.left + kMarginLeft, client.top + kMarkTop);
  // Number of intervals: 0 to 20 in steps of 5 gives 4, with inner marks 1 to 3. Positions are
  // computed from k each time, so rounding does not add up.
  const int n = m_nTickStep > 0 ? (m_nMax - m_nMin) / m_nTickStep : m_nTickCount;
  if (n > 2) {
    const float spacing = float(TrackWidth()) / float(n);
    for (int k = 1; k < n; ++k)
      images->DrawImageAt(ctx, kInnerMark, client.left + int(float(kMarginLeft) + float(k) * spacing),
                          client.top + kMarkTop);
  }
  images->DrawImageAt(ctx, kEndMark, client.right - kMarginRight, client.top + kMarkTop);
  // Placed by the value and not by m_rcThumb, which a drag moves before the owner has agreed.
  images->DrawImageAt(ctx, kThumbImage, client.left + int((m_nValue - m_nMin) * Scale()), client.top);
  return GW_RESULT_HANDLED;
}
