/*
 * Builds a message box sized to its contents and turns a button press or the close box into one
 * notification. CreateEx stores the type, preset buttons and texts first, because OnCreate then
 * measures them, resizes the window and creates the controls. Buttons set with SetButton, margins
 * and button height must therefore be in place before CreateEx. Afterwards OnDraw paints the text
 * inside m_rcText, while OnCommand hands presses to Answer, which notifies the owner, hides the
 * box and queues its destruction. PostNcDestroy finally frees the object unless its type says to
 * keep it.
 */
#include "CGWModelessMsgBox.h"

#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CGWWrappedLine.h"

#include "../MsgText.h"
#include "../TextLines.h"

#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

// The buttons of the preset types 1 to 5: caption message and result per slot.
struct Preset {
  int m_nCount;
  uint32_t m_nMessage[3];
  uint32_t m_dwResult[3];
};
// Indexed by the preset number less one. Result 2 equals kCloseResult, so an owner cannot tell a
// preset button with that result from the close box.
constexpr Preset kPresets[] = {
    {1, {6300}, {1}},
    {1, {6301}, {2}},
    {2, {6300, 6301}, {1, 2}},
    {2, {6302, 6303}, {3, 4}},
    {3, {6302, 6303, 6301}, {3, 4, 2}},
};
constexpr char16_t kDefaultCheckCaption[] = u"今後このメッセージを表示しない";
constexpr int kStandardMargin = 8;
constexpr int kButtonGap = 16;
constexpr int kCheckHeight = 16;
constexpr int kTextTop = 8;
constexpr int kLowTextTop = 28;
// The wrap width leaves this much of the desktop's width.
constexpr int kDesktopMargin = 32;
// The UI system's standard control height.
constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kCheckColor = 0xFF50463C;

// GW_MB_NOCAPTION takes just bit 0x80 out of the base style (0x5A0 becomes 0x520); the other type
// bits are applied independently of it.
uint32_t FrameStyle(uint32_t type) {
  uint32_t style = (type & GW_MB_NOCAPTION) ? 0x520 : 0x5A0;
  style |= (type & GW_MB_POPUP) ? GWS_POPUP : GWS_OVERLAPPED;
  if (type & GW_MB_MODAL) style |= GWS_MODAL;
  style |= (type & GW_MB_PLAINBACK) ? GWS_SKINBACK : (GWS_SKINBACK | GWS_FRAMELOOK);
  return style;
}

// Gives 0 for a null window.
int ClientWidth(const CGWBase* window) {
  RECT rc{0, 0, 0, 0};
  if (window != nullptr) window->GetClientRect(&rc);
  return rc.right - rc.left;
}

int ClientHeight(const CGWBase* window) {
  RECT rc{0, 0, 0, 0};
  if (window != nullptr) window->GetClientRect(&rc);
  return rc.bottom - rc.top;
}

}  // namespace

CGWModelessMsgBox::CGWModelessMsgBox() = default;

bool CGWModelessMsgBox::SetButton(int slot, const char16_t* caption, uint32_t result) {
  if (slot < 0 || slot >= kButtons) return false;
  m_strButtonCaptions[slot] = caption != nullptr ? caption : u"";
  m_dwResults[slot] = result;
  return true;
}

void CGWModelessMsgBox::SetButtonTextColors(uint32_t up, uint32_t pressed, uint32_t hovered) {
  for (CGWButtonCtrl& button : m_Buttons) button.SetTextColors(up, pressed, hovered);
}

CGWBase* CGWModelessMsgBox::GetButton(int index) {
  if (index >= 0 && index < kButtons) return &m_Buttons[index];
  return index == kButtons ? &m_CheckBox : nullptr;
}

// Preset 0 and numbers above 5 leave the slots as SetButton filled them. A preset writes only its
// own slots, so with preset 1 a result set earlier in slot 1 still adds a second button.
void CGWModelessMsgBox::ApplyPreset() {
  const uint32_t preset = m_dwType & GW_MB_PRESET_MASK;
  if (preset < 1 || preset > std::size(kPresets)) return;
  const Preset& p = kPresets[preset - 1];
  for (int i = 0; i < p.m_nCount; ++i) SetButton(i, GetMsgText(p.m_nMessage[i]).c_str(), p.m_dwResult[i]);
}

bool CGWModelessMsgBox::CreateEx(CGWUISystem* ui, uint32_t ctrlId, const char16_t* caption,
                                 const char16_t* text, uint32_t type, const char16_t* checkCaption,
                                 CGWBase* parent, CGWBase* owner, uint32_t id) {
  m_dwType = type;
  ApplyPreset();
  if (text != nullptr) m_strText = text;
  m_strCheckCaption = checkCaption != nullptr ? checkCaption : u"";
  // A box without a caption of its own for the check box shows the toolkit's stock face.
  if (checkCaption == nullptr) m_nFrameLook = 1;
  return CGWBase::Create(ui, caption, 0, 0, 100, 100, FrameStyle(type), 0, parent, owner, ctrlId, 0, id);
}

// The first result of 0 ends the row: results 3, 4, 0, 5 give two buttons, and the last slot is
// ignored.
int CGWModelessMsgBox::CountButtons() const {
  int count = 0;
  while (count < kButtons && m_dwResults[count] != 0) ++count;
  return count;
}

// Fails without a window font or without a button, since a box with no button could be left only
// through its close box.
int CGWModelessMsgBox::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  qvk::CNFont* font = GetWindowFont();
  const int count = CountButtons();
  if (font == nullptr || count == 0 || GetUISystem() == nullptr) return GW_RESULT_FAIL;
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    int w = 0;
    font->GetTextExtentW(m_strButtonCaptions[i].c_str(), int(m_strButtonCaptions[i].size()), 0, &w, nullptr);
    widest = std::max(widest, w);
  }
  // The flag only supplies the default caption. From here on a non-empty caption alone decides
  // whether there is a check box, so a caption passed to CreateEx is enough without the flag.
  if ((m_dwType & GW_MB_CHECKBOX) && m_strCheckCaption.empty()) m_strCheckCaption = kDefaultCheckCaption;
  const bool check = !m_strCheckCaption.empty();
  // Estimated, not measured: each character is taken to be as wide as the font is high, with two
  // more added. The 15 characters of the default caption at a height of 12 give 17 * 12 = 204.
  m_nCheckW = check ? int(m_strCheckCaption.size() + 2) * font->GetPixelHeight() : 0;
  m_nCheckH = check ? kCheckHeight : 0;
  const int buttonW = widest + (m_nButtonMargin > 0 ? 2 * m_nButtonMargin : 2 * kStandardMargin);
  const int buttonH = m_nButtonHeight > 0 ? m_nButtonHeight : Metric(kStandardHeightMetric);
  // The gap after the last button is taken off again. Two buttons of 56 give (56 + 16) * 2 - 16 =
  // 128.
  const int rowW = (buttonW + kButtonGap) * count - kButtonGap;
  int textW = 0, textH = 0;
  MeasureWrappedText(m_strText.c_str(), int(m_strText.size()), int(GetFontID()), 0,
                     ClientWidth(GetUISystem()->GetDesktop()) - kDesktopMargin, &textW, &textH);
  const int side = m_nMarginX > 0 ? m_nMarginX : kStandardMargin;
  const int gap = m_nMarginY > 0 ? m_nMarginY : kStandardMargin;
  const int top = (m_dwType & GW_MB_TEXTLOW) ? kLowTextTop : kTextTop;
  // The widest of text, button row and check box sets the width. A text of 200 over a row of 128
  // with the standard margin gives 200 + 16 = 216.
  const int clientW = std::max(textW, std::max(rowW, m_nCheckW)) + 2 * side;
  const int clientH = (check ? m_nCheckH + gap : 0) + top + textH + buttonH + gap;
  RECT frame{0, 0, clientW, clientH};
  // The sizes so far are for the client area; this grows them by what the style's frame needs, so
  // the style must be final by now.
  GetUISystem()->AdjustWindowRect(&frame, GetStyle(), GetExStyle(), false);
  const int winW = frame.right - frame.left, winH = frame.bottom - frame.top;
  SetWindowPos((ClientWidth(GetParent()) - winW) / 2, (ClientHeight(GetParent()) - winH) / 2, winW, winH, 0);
  // Must be set before CreateControls, which places everything below its bottom edge.
  m_rcText = {(clientW - textW) / 2, top, (clientW - textW) / 2 + textW, top + textH};
  if (!CreateControls(clientW, buttonW, buttonH, rowW)) return GW_RESULT_FAIL;
  GetUISystem()->PlayUISound6();
  return GW_RESULT_HANDLED;
}

bool CGWModelessMsgBox::CreateControls(int clientW, int buttonW, int buttonH, int rowW) {
  const int gap = m_nMarginY > 0 ? m_nMarginY : kStandardMargin;
  // Runs down in the same steps that OnCreate added up for the client height, so a change to one
  // needs the same change in the other.
  int y = m_rcText.bottom + gap;
  if (!m_strCheckCaption.empty()) {
    if (!m_CheckBox.Create(GetUISystem(), m_strCheckCaption.c_str(), kStandardMargin, y, m_nCheckW, m_nCheckH,
                           0x24, 0x40, this, this, kCheckBoxId, 0, 0))
      return false;
    for (int state : {1, 0, 2}) m_CheckBox.SetStateTextColor(state, kCheckColor);
    y += m_nCheckH + gap;
  }
  int x = (clientW - rowW) / 2;
  for (int i = 0; i < CountButtons(); ++i) {
    // The button's result doubles as its control id, which is how OnCommand gets the answer back
    // from a click.
    if (!m_Buttons[i].Create(GetUISystem(), m_strButtonCaptions[i].c_str(), x, y, buttonW, buttonH, 0x24, 0,
                             this, this, m_dwResults[i], 0, 0))
      return false;
    x += buttonW + kButtonGap;
  }
  return true;
}

// Wraps the text again at the width of m_rcText. The block as a whole is centred, but its lines
// share one left edge.
int CGWModelessMsgBox::OnDraw(CGWDrawContext* ctx, uint32_t) {
  RECT client, visible;
  GetClientRect(&client);
  GetVisibleClientRect(&visible);
  if (qvk::CNRect(visible).IsRectEmpty()) return GW_RESULT_HANDLED;
  CGWViewportScope viewport(ctx, visible);
  ClientToScreenRect(&client);
  qvk::CNFont* font = GetWindowFont();
  if (font == nullptr) return GW_RESULT_FAIL;
  const int width = m_rcText.right - m_rcText.left;
  const int x = client.left + m_rcText.left;
  int y = client.top + m_rcText.top;
  CGWWrappedLine line;
  // Each step skips the characters of the line and those of its break. A blank line draws nothing
  // yet still moves y down by one row.
  for (size_t start = 0; start < m_strText.size() && NextWrappedLine(*font, m_strText.c_str() + start,
                                                                     m_strText.size() - start, width, &line);
       start += line.m_nLength + line.m_nBreak, y += font->GetPixelHeight()) {
    if (line.m_nLength > 0)
      font->DrawTextW(ctx->m_pd3dDevice, x, y, nullptr, m_strText.c_str() + start, int(line.m_nLength),
                      m_dwTextColor);
  }
  return GW_RESULT_HANDLED;
}

// A box that is hidden or waiting to be destroyed refuses, so a second press before the end of the
// frame sends no second answer.
bool CGWModelessMsgBox::Answer(uint32_t result) {
  CGWUISystem* ui = GetUISystem();
  if ((GetStyle() & GWS_VISIBLE) == 0 || ui == nullptr || ui->IsDestroyPending(this)) return false;
  const uintptr_t checked = m_CheckBox.IsCreated() ? uintptr_t(m_CheckBox.GetCheck()) : 0;
  if (result == kCloseResult) {
    ui->PlayUISound3();
  } else {
    ui->PlayUISound0();
  }
  // Sent while the box is still whole, so the owner can still query it through the sender pointer
  // during the call.
  PostNotify(GetOwner(), GWN_MSGBOX_ANSWER, GetCtrlID(), result, checked, this);
  ShowWindow(0);
  ui->DestroyWindowLater(this);
  return true;
}

int CGWModelessMsgBox::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED) {
    for (int i = 0; i < CountButtons(); ++i) {
      // When Answer refuses, the click goes on to the base class like any other command.
      if (m_Buttons[i].IsCreated() && m_Buttons[i].GetCtrlID() == a && Answer(uint32_t(a)))
        return GW_RESULT_HANDLED;
    }
  } else if (code == 1 && Answer(kCloseResult)) {
    return GW_RESULT_HANDLED;
  }
  return CGWBaseFrame::OnCommand(code, a, b, c, sender);
}

// Nothing may touch the object after this. With GW_MB_KEEPOBJECT whoever created the box has to
// delete it.
void CGWModelessMsgBox::PostNcDestroy() {
  if ((m_dwType & GW_MB_KEEPOBJECT) == 0) delete this;
}
