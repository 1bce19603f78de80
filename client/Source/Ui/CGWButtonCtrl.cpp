#include "CGWButtonCtrl.h"

#include "CGWPressCapture.h"
#include "CGWPtInRect.h"

#include "CGWOwnerDraw.h"
#include "CGWUISystem.h"

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr int kUiKeyEnter = 13;
constexpr uint32_t kMaxRepeatBurst = 100;
constexpr int kWheelNotch = 120;

int WheelStep(int delta) {
  if (delta >= kWheelNotch) return -1;
  return delta <= -kWheelNotch ? 1 : 0;
}

}  // namespace

int CGWButtonCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (!(GetExStyle() & GWBS_EX_OWNSKIN)) SetSkin("ui/button.bcv");
  return GW_RESULT_HANDLED;
}

int CGWButtonCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_bCaptured ||
      !IsEnabledAndVisible() || m_nState != kUp) {
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  }
  m_nState = kPressedIn;
  m_bCaptured = true;
  m_nRepeatBtn = 0;
  if (GetExStyle() & GWBS_EX_AUTOREPEAT) {
    m_nRepeatBtn = 1;
    m_Repeat.Start(timeGetTime(), static_cast<uint32_t>(Metric(GWM_BUTTON_REPEAT_DELAY)),
                   static_cast<uint32_t>(Metric(GWM_BUTTON_REPEAT_INTERVAL)));
  }
  ui->SetCapture(this);
  return GW_RESULT_HANDLED;
}

int CGWButtonCtrl::OnMouseMove(uint32_t keys, int x, int y) {
  if (m_nState != kUp) {
    TrackPointer(x, y);
    if (GetExStyle() & GWBS_EX_AUTOREPEAT) RepeatClicks();
  }
  return CGWBase::OnMouseMove(keys, x, y);
}

void CGWButtonCtrl::TrackPointer(int x, int y) {
  RECT rc;
  GetVisibleClientRect(&rc);
  ScreenToClientRect(&rc);
  const bool inside = GWPtInRect(rc, POINT{x, y});
  if (inside && m_nState == kPressedOut) m_nState = kPressedIn;
  if (!inside && m_nState == kPressedIn) m_nState = kPressedOut;
}

void CGWButtonCtrl::RepeatClicks() {
  const uint32_t now = timeGetTime();
  if (m_nState != m_nRepeatBtn) {
    m_Repeat.Hold(now);  // no repeats gather while the pointer is outside
    return;
  }
  const uint32_t count = std::min(m_Repeat.TakeDue(now), kMaxRepeatBurst);
  for (uint32_t i = 0; i < count; ++i) {
    if (!CGWPressCapture::Holds(this) || GetUISystem()->IsDestroyPending(this)) return;
    PostClick();
  }
}

int CGWButtonCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if (!(buttons & kLeftButton) || !CGWPressCapture::Holds(this) || !m_bCaptured || m_nState == kUp) {
    return CGWBase::OnButtonUp(buttons, keys, x, y);
  }
  m_bCaptured = false;
  GetUISystem()->ReleaseCapture();
  if (m_nState == kPressedIn && IsEnabledAndVisible()) PostClick();
  m_nState = kUp;
  m_nRepeatBtn = 0;
  return GW_RESULT_HANDLED;
}

void CGWButtonCtrl::PostClick() {
  if (GetOwner() != nullptr) PostNotify(GetOwner(), GWBN_CLICKED, GetCtrlID(), 0, 0, this);
}

int CGWButtonCtrl::OnMouseWheel(uint32_t keys, int x, int y, int delta) {
  if (GetOwner() != nullptr) {
    const int answer = PostNotify(GetOwner(), GWBN_WHEEL, static_cast<uint32_t>(WheelStep(delta)),
                                  static_cast<uint32_t>(x), static_cast<uint32_t>(y), this);
    if (answer == GW_RESULT_FAIL) return GW_RESULT_HANDLED;
  }
  return CGWBase::OnMouseWheel(keys, x, y, delta);
}

int CGWButtonCtrl::OnKeyDown(int key, uint32_t mods) {
  const bool focused = GetUISystem() != nullptr && GetUISystem()->GetFocus() == this;
  if (key == kUiKeyEnter && (focused || (GetExStyle() & GWBS_EX_OWNSKIN)) && IsEnabledAndVisible()) {
    PostClick();
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnKeyDown(key, mods);
}

int CGWButtonCtrl::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (GWPostOwnerDraw(this, GWBN_OWNERDRAW, ctx, value, reinterpret_cast<uintptr_t>(this)))
    return GW_RESULT_HANDLED;
  return CGWBase::OnDraw(ctx, value);
}

void CGWButtonCtrl::OnCaptureLost(CGWBase* window) {
  if (m_bCaptured) {
    m_nState = kUp;
    m_bCaptured = false;
  }
  CGWBase::OnCaptureLost(window);
}

int CGWButtonCtrl::OnCancelMode() {
  if (m_nState != kUp) {
    m_nState = kUp;
    m_bCaptured = false;
    if (CGWPressCapture::Holds(this)) GetUISystem()->ReleaseCapture();
    m_nRepeatBtn = 0;
  }
  return CGWBase::OnCancelMode();
}
