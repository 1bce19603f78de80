/*
 * Turns mouse and key input into notifications for the owner and draws the face that fits the
 * press state. A left press takes the mouse capture, moves switch between pressed inside and
 * pressed outside, and release, cancel or a lost capture returns the button to up. Release inside,
 * ENTER and held repeats all end in PostClick. m_nState and m_bCaptured must change together with
 * the UI system's capture, and several steps depend on which is cleared first.
 */
#include "CGWButtonCtrl.h"

#include "CGWPressCapture.h"
#include "CGWPtInRect.h"

#include "CGWImageSrcManager.h"
#include "CGWOwnerDraw.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <Sys_CNRect.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr int kUiKeyEnter = 13;
constexpr uint32_t kMaxRepeatBurst = 100;
constexpr int kWheelNotch = 120;

// Reduces a wheel turn to its direction: 240 gives -1, -120 gives 1, and 60 gives 0 because it is
// less than a notch.
int WheelStep(int delta) {
  if (delta >= kWheelNotch) return -1;
  return delta <= -kWheelNotch ? 1 : 0;
}

// The faces, then the number-input and arrow kinds.
constexpr CGWSkinPartName kKindParts[] = {
    {"GW_IMG_ID_BTN_NUMINPUT_ON", 160},   {"GW_IMG_ID_BTN_NUMINPUT_OFF", 161}, {"GW_IMG_ID_BTN_ARROWUP_OFF", 165},
    {"GW_IMG_ID_BTN_ARROWUP_ON", 164},    {"GW_IMG_ID_BTN_ARROWDOWN_OFF", 163}, {"GW_IMG_ID_BTN_ARROWDOWN_ON", 162}};
constexpr auto kButtonParts = JoinSkinParts(CGWButtonCtrl::kFaceParts, kKindParts);

// Continues the State values 0 to 2, so FaceState can return either a press state or this.
constexpr int kFaceHover = 3;
constexpr uint32_t kGrey = 0xFFA0A0A0, kWhite = 0xFFFFFFFF;

// The special kinds' images: on, off.
struct KindImages {
  uint32_t on, off;
};
// Indexed by Kind, so the rows must keep the enum's order. The zero row stands for kNormal, which
// DrawKindImage turns away.
constexpr KindImages kKindImages[] = {{0, 0}, {160, 161}, {164, 165}, {162, 163}};

}  // namespace

int CGWButtonCtrl::LoadSkin(const char* bcvFile) {
  return LoadSkinImages(bcvFile, kButtonParts.data());
}

void CGWButtonCtrl::SetTextColors(uint32_t up, uint32_t pressed, uint32_t hovered) {
  m_dwTextColor[0] = up;
  m_dwTextColor[1] = pressed;
  m_dwTextColor[2] = hovered;
}

int CGWButtonCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (!(GetExStyle() & GWBS_EX_OWNSKIN)) SetSkin("ui/button.bcv");
  return GW_RESULT_HANDLED;
}

int CGWButtonCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  // A press counts only when no window holds the capture and the left button is the sole one down.
  // Anything else goes to the base class.
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_bCaptured ||
      !IsEnabledAndVisible() || m_nState != kUp) {
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  }
  m_nState = kPressedIn;
  m_bCaptured = true;
  m_nRepeatBtn = 0;
  if (GetExStyle() & GWBS_EX_AUTOREPEAT) {
    // The 1 equals kPressedIn, the state RepeatClicks compares it with. Another value would hold
    // back the repeats.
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
    // The one place that issues repeats, so they come out as mouse moves are delivered.
    if (GetExStyle() & GWBS_EX_AUTOREPEAT) RepeatClicks();
  }
  return CGWBase::OnMouseMove(keys, x, y);
}

// Tests against the visible part of the client area, turned into client coordinates to match x and
// y. Only the two pressed states swap; an up button stays up.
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
  // Caps one call at 100 clicks, so 250 due after a long stall post 100.
  const uint32_t count = std::min(m_Repeat.TakeDue(now), kMaxRepeatBurst);
  for (uint32_t i = 0; i < count; ++i) {
    // Checked before every click, because the owner's reaction to the previous one may have taken
    // the capture away or asked for the button's destruction.
    if (!CGWPressCapture::Holds(this) || GetUISystem()->IsDestroyPending(this)) return;
    PostClick();
  }
}

int CGWButtonCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if (!(buttons & kLeftButton) || !CGWPressCapture::Holds(this) || !m_bCaptured || m_nState == kUp) {
    return CGWBase::OnButtonUp(buttons, keys, x, y);
  }
  // Cleared before the release on purpose: OnCaptureLost resets the state only while this flag is
  // set. With the order swapped, a capture-lost call could turn the state to up and the click
  // below would be lost.
  m_bCaptured = false;
  GetUISystem()->ReleaseCapture();
  // Letting go outside the button gives no click, which lets the player back out of a press.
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
    // An owner that answers GW_RESULT_FAIL stops the wheel turn here; with any other answer the
    // base class handles it too.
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

// Hover is worked out at each draw from the mouse position and is not stored. A pressed, disabled
// or hidden button reports its press state instead.
int CGWButtonCtrl::FaceState() const {
  if (m_nState != kUp || !IsEnabledAndVisible() || GetUISystem() == nullptr) return m_nState;
  return GWPtInRect(VisibleClientRect(), GetUISystem()->GetMousePos()) ? kFaceHover : kUp;
}

int CGWButtonCtrl::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  // An owner that draws the button itself ends the work here, before any clipping or text layout.
  if (GWPostOwnerDraw(this, GWBN_OWNERDRAW, ctx, value, reinterpret_cast<uintptr_t>(this)))
    return GW_RESULT_HANDLED;
  const RECT& client = ClientRectScreen();
  const RECT& visible = VisibleClientRect();
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  const int face = FaceState();
  if (m_nBtnKind != kNormal) {
    DrawKindImage(ctx, face);
    return GW_RESULT_HANDLED;
  }
  RECT text;
  const int first = CalcTextRect(&text, &client, Text().c_str(), int(Text().size()), GetExStyle());
  // Both pressed states, inside and outside, use the pressed colour. The disabled colour on the
  // next line overrides whichever was chosen.
  uint32_t colour =
      face == kFaceHover ? m_dwTextColor[2] : (face == kUp ? m_dwTextColor[0] : m_dwTextColor[1]);
  if (!IsEnabledAndVisible()) colour = m_dwDisableTextColor;
  const POINT at{text.left, text.top};
  GetUISystem()->GetRenderSet()->DrawButton(ctx, Text(), &client, &visible, &at, first, GetImageSrc(), colour,
                                            m_dwFaceColor[0], m_dwFaceColor[1], m_dwFaceColor[2], face,
                                            GetFontID());
  return GW_RESULT_HANDLED;
}

void CGWButtonCtrl::DrawKindImage(CGWDrawContext* ctx, int faceState) {
  // Guards the table index below as well as leaving out kNormal.
  if (m_nBtnKind < kNumInput || m_nBtnKind > kArrowDown) return;
  const KindImages& images = kKindImages[m_nBtnKind];
  CGWImageSrcManager* src = GetImageSrc();
  // The arrows grey their off image while unusable; the number key does not.
  const bool grey = m_nBtnKind != kNumInput && !IsEnabledAndVisible();
  if (grey) src->SetImageColor(images.off, kGrey);
  // Only a press with the pointer inside shows the on image; hover and pressed outside keep the
  // off one.
  src->DrawImage(ctx, faceState == kPressedIn ? images.on : images.off, &ClientRectScreen(), nullptr);
  // Puts the off image's colour back to white after the draw, so the grey does not stay on it for
  // the next one.
  if (m_nBtnKind != kNumInput) src->SetImageColor(images.off, kWhite);
}

void CGWButtonCtrl::OnCaptureLost(CGWBase* window) {
  if (m_bCaptured) {
    m_nState = kUp;
    m_bCaptured = false;
  }
  CGWBase::OnCaptureLost(window);
}

// The state and flag are reset before the capture is released, so OnCaptureLost finds nothing left
// to undo. A capture held by another window is left alone.
int CGWButtonCtrl::OnCancelMode() {
  if (m_nState != kUp) {
    m_nState = kUp;
    m_bCaptured = false;
    if (CGWPressCapture::Holds(this)) GetUISystem()->ReleaseCapture();
    m_nRepeatBtn = 0;
  }
  return CGWBase::OnCancelMode();
}
