/*
 * A check box that turns a press and release of the mouse into a new state and a notice to its
 * owner. OnButtonDown starts a press in m_Press, and OnButtonUp counts it as a click only if that
 * press is still held and the release falls in the click area. The state in m_nCheck links the
 * handlers to OnDraw, which picks the image and the caption colour from it. SetCheck and OnCommand
 * write the same state from outside, without a range check.
 */
#include "CGWCheckBoxCtrl.h"

#include "CGWCheckMark.h"
#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"
#include "CGWOwnerDraw.h"
#include "CGWPtInRect.h"
#include "CGWViewportScope.h"

#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

// Text past this count adds nothing to the click area, though drawing does not use the limit.
constexpr int kCaptionMeasured = 255;  // characters of the caption that widen the click area
constexpr int kBoxAllowance = 24;      // the box and its gap, left of the caption
constexpr int kIndent = 4;
// These ids must agree with the entries in kCheckBoxSkinParts, as the drawing code asks the image
// source for them by number.
constexpr uint32_t kBoxOn = 145, kBoxOther = 146;
constexpr CGWThreePartIDs kPushOff{148, 149, 150}, kPushOn{151, 152, 153};

}  // namespace

const CGWSkinPartName kCheckBoxSkinParts[] = {
    {"GW_IMG_ID_CHECKBOX_OFF", 144},
    {"GW_IMG_ID_CHECKBOX_ON", 145},
    {"GW_IMG_ID_CHECKBOX_OTHER", 146},
    {"GW_IMG_ID_CHECKBOX_DISABLE", 147},
    {"GW_IMG_ID_CHECKBOX_PUSHLIKE_OFF_L", 148},
    {"GW_IMG_ID_CHECKBOX_PUSHLIKE_OFF_C", 149},
    {"GW_IMG_ID_CHECKBOX_PUSHLIKE_OFF_R", 150},
    {"GW_IMG_ID_CHECKBOX_PUSHLIKE_ON_L", 151},
    {"GW_IMG_ID_CHECKBOX_PUSHLIKE_ON_C", 152},
    {"GW_IMG_ID_CHECKBOX_PUSHLIKE_ON_R", 153},
    {"dummy", CGWSkinPartName::kEnd},
};

// Copies entries of the table above, so it has to stay below it, and a reordering there changes
// what this list loads. It needs a kEnd entry of its own.
const CGWSkinPartName kCheckBoxBoxParts[] = {
    kCheckBoxSkinParts[0],
    kCheckBoxSkinParts[1],
    kCheckBoxSkinParts[2],
    kCheckBoxSkinParts[3],
    {"dummy", CGWSkinPartName::kEnd},
};

int CGWCheckBoxCtrl::LoadSkin(const char* bcvFile) {
  // Emptied first, so parts of an earlier skin file do not stay beside the new ones.
  m_SkinMan.Clear();
  return LoadSkinImages(bcvFile, kCheckBoxSkinParts, &m_SkinMan);
}

void CGWCheckBoxCtrl::SetTextColor(uint32_t argb) {
  std::fill(std::begin(m_dwTextColor), std::end(m_dwTextColor), argb);
}

void CGWCheckBoxCtrl::SetStateTextColor(int state, uint32_t argb) {
  if (state >= 0 && state < 3) m_dwTextColor[state] = argb;
}

void CGWCheckBoxCtrl::SetStateColor2(uint32_t argb) {
  std::fill(std::begin(m_dwDisableTextColor), std::end(m_dwDisableTextColor), argb);
}

int CGWCheckBoxCtrl::OnCreate(const CGWCreateParams*) {
  // The base creation step is left out on purpose: a check box never gets scroll bars.
  if (!(GetExStyle() & GWCHS_EX_OWNSKIN)) SetSkin("ui\\checkboxctrl.bcv");
  return GW_RESULT_HANDLED;
}

int CGWCheckBoxCtrl::SetCheck(int state) {
  m_nCheck = state;
  return m_nCheck;
}

int CGWCheckBoxCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  if (IsEnabledAndVisible() && m_Press.Begin(this, buttons)) return GW_RESULT_HANDLED;
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

int CGWCheckBoxCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  // A release without a matching press here is not a click and goes to the base class.
  if (!m_Press.End(this, buttons)) return CGWBase::OnButtonUp(buttons, keys, x, y);
  // Letting go outside the click area cancels the click: the release is used up, the state stays.
  if (!InClickArea(x, y)) return GW_RESULT_HANDLED;
  const bool autoCheck = (GetExStyle() & GWCHS_EX_AUTOCHECK) != 0;
  // Advanced before the notice is posted, because the notice carries the new state.
  if (autoCheck) m_nCheck = NextState();
  if (IsEnabledAndVisible()) {
    PostNotify(GetOwner(), GWCHN_CLICKED, GetCtrlID(), autoCheck ? static_cast<uint32_t>(m_nCheck) : 0, 0,
               this);
  }
  return GW_RESULT_HANDLED;
}

bool CGWCheckBoxCtrl::InClickArea(int x, int y) {
  RECT area;
  GetClientRect(&area);
  if (!(GetExStyle() & GWCHS_EX_PUSHLIKE)) {
    // The area spans the box and its caption, not the whole control: a caption 60 pixels wide
    // gives 84 pixels from the left edge, over the full client height.
    area.right = area.left + CaptionWidth() + kBoxAllowance;
  }
  return GWPtInRect(area, POINT{x, y});
}

int CGWCheckBoxCtrl::CaptionWidth() const {
  qvk::CNFont* font = GetWindowFont();
  if (font == nullptr || Text().empty()) return 0;
  int width = 0;
  font->GetTextExtentW(Text().c_str(), std::min(static_cast<int>(Text().size()), kCaptionMeasured), 0, &width,
                       nullptr);
  return width;
}

int CGWCheckBoxCtrl::NextState() const {
  switch (m_nCheck) {
    case 0:
      return 1;
    case 1:
      // With the three-state style clicks run 0, 1, 2, 0; without it 0, 1, 0. A state 2 set from
      // outside still goes back to 0 either way.
      return (GetExStyle() & GWCHS_EX_3STATE) ? 2 : 0;
    case 2:
      return 0;
    default:
      return m_nCheck;
  }
}

void CGWCheckBoxCtrl::OnCaptureLost(CGWBase* window) {
  // Forgets the press, so a later release cannot count as a click.
  m_Press.Drop();
  CGWBase::OnCaptureLost(window);
}

int CGWCheckBoxCtrl::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (GWPostOwnerDraw(this, GWCHN_OWNERDRAW, ctx, value, 0)) return GW_RESULT_HANDLED;
  const RECT& client = ClientRectScreen();
  const RECT& visible = VisibleClientRect();
  qvk::CNFont* font = GetWindowFont();
  // The state indexes three-entry colour arrays below, so this range test must come first; a state
  // outside 0..2 draws nothing.
  if (!ClientShown(ctx) || m_nCheck < 0 || m_nCheck > 2) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  const uint32_t colour = (IsEnabledAndVisible() ? m_dwTextColor : m_dwDisableTextColor)[m_nCheck];
  CGWImageSrcManager* images = GetImageSrc();
  if (GetExStyle() & GWCHS_EX_PUSHLIKE) {
    // There are just two push-like faces, so states 1 and 2 share the pressed one and differ only
    // by caption colour.
    CGWEditCtrl::DrawThreePart(ctx, &client, images, m_nCheck == 0 ? &kPushOff : &kPushOn);
    RECT text;
    const int first = CalcTextRect(&text, &client, Text().c_str(), int(Text().size()), GetExStyle());
    const int indent = (GetExStyle() & GWCHS_EX_INDENT) ? kIndent : 0;
    if (font != nullptr && first >= 0 && size_t(first) < Text().size())
      font->DrawTextW(ctx->m_pd3dDevice, text.left + indent, text.top, &visible, Text().c_str() + first, -1,
                      colour);
    return GW_RESULT_HANDLED;
  }
  CGWCheckMark::Draw(ctx, this, m_nCheck == 0 ? 0 : (m_nCheck == 1 ? kBoxOn : kBoxOther), colour);
  return GW_RESULT_HANDLED;
}

// Lets a command set the state: a must be this control's id and b is the new state. Another id
// answers failure and changes nothing.
int CGWCheckBoxCtrl::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (a != GetCtrlID()) return GW_RESULT_FAIL;
  m_nCheck = static_cast<int>(b);
  return CGWBase::OnCommand(code, a, b, c, sender);
}
