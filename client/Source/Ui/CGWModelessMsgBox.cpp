#include "CGWModelessMsgBox.h"

#include "CGWDrawContext.h"
#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include "../MsgText.h"
#include "../TextLines.h"

#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr char16_t kDefaultCheckCaption[] = u"今後このメッセージを表示しない";
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr int kButtonGap = 16;
// Metric read as the UI system's standard control height.
constexpr int kMetricControlHeight = 48;

struct Preset {
  uint32_t captions[3];
  uint32_t results[3];
};
// Presets 1-5; a zero result ends the list.
constexpr Preset kPresets[] = {
    {{6300, 0, 0}, {1, 0, 0}},    {{6301, 0, 0}, {2, 0, 0}},       {{6300, 6301, 0}, {1, 2, 0}},
    {{6302, 6303, 0}, {3, 4, 0}}, {{6302, 6303, 6301}, {3, 4, 2}},
};

int TextWidth(qvk::CNFont& font, const std::u16string& text) {
  int w = 0;
  font.GetTextExtentW(text.c_str(), static_cast<int>(text.size()), 0, &w, nullptr);
  return w;
}

}  // namespace

bool CGWModelessMsgBox::SetButton(int nSlot, const char16_t* pszCaption, uint32_t dwResult) {
  if (nSlot < 0 || nSlot >= kButtonCount) return false;
  m_astrCaptions[nSlot] = pszCaption != nullptr ? pszCaption : u"";
  m_adwResults[nSlot] = dwResult;
  return true;
}

void CGWModelessMsgBox::SetButtonTextColors(uint32_t dwUp, uint32_t dwPressed, uint32_t dwHovered) {
  for (CGWButtonCtrl& button : m_aButtons) button.SetTextColors(dwUp, dwPressed, dwHovered);
}

CGWBase* CGWModelessMsgBox::GetButton(int nIndex) {
  if (nIndex >= 0 && nIndex < kButtonCount) return &m_aButtons[nIndex];
  return nIndex == kButtonCount ? &m_CheckBox : nullptr;
}

void CGWModelessMsgBox::ApplyPreset() {
  const uint32_t preset = m_dwType & GWMB_PRESET_MASK;
  if (preset < 1 || preset > std::size(kPresets)) return;
  const Preset& p = kPresets[preset - 1];
  for (int i = 0; i < 3 && p.results[i] != 0; ++i)
    SetButton(i, GetMsgText(p.captions[i]).c_str(), p.results[i]);
}

uint32_t CGWModelessMsgBox::FrameStyle() const {
  uint32_t style = (m_dwType & GWMB_NO_CAPTION) ? 0x520 : 0x5A0;
  style |= (m_dwType & GWMB_POPUP) ? GWS_POPUP : GWS_OVERLAPPED;
  if (m_dwType & GWMB_MODAL) style |= GWS_MODAL;
  style |= (m_dwType & GWMB_PLAIN_FACE) ? GWS_SKINBACK : (GWS_SKINBACK | GWS_FRAMELOOK);
  return style;
}

bool CGWModelessMsgBox::CreateEx(CGWUISystem* pUI, uint32_t dwCtrlId, const char16_t* pszCaption,
                                 const char16_t* pszText, uint32_t dwType, const char16_t* pszCheckCaption,
                                 CGWBase* pParent, CGWBase* pOwner, uint32_t dwId) {
  m_dwType = dwType;
  ApplyPreset();
  if (pszText != nullptr) m_strMessage = pszText;
  m_strCheckCaption = pszCheckCaption != nullptr ? pszCheckCaption : u"";
  return CGWBase::Create(pUI, pszCaption, 0, 0, 100, 100, FrameStyle(), 0, pParent, pOwner, dwCtrlId, 0,
                         dwId);
}

int CGWModelessMsgBox::CountButtons() const {
  int n = 0;
  while (n < kButtonCount && m_adwResults[n] != 0) ++n;
  return n;
}

int CGWModelessMsgBox::OnCreate(const CGWCreateParams* params) {
  if (CGWBaseFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  qvk::CNFont* pFont = GetWindowFont();
  CGWUISystem* pUI = GetUISystem();
  const int count = CountButtons();
  if (pFont == nullptr || pUI == nullptr || count == 0) return GW_RESULT_FAIL;
  int widest = 0;
  for (int i = 0; i < count; ++i) widest = std::max(widest, TextWidth(*pFont, m_astrCaptions[i]));
  if ((m_dwType & GWMB_CHECKBOX) && m_strCheckCaption.empty()) m_strCheckCaption = kDefaultCheckCaption;
  const bool bCheck = !m_strCheckCaption.empty();
  const int checkW = bCheck ? static_cast<int>(m_strCheckCaption.size() + 2) * pFont->GetPixelHeight() : 0;
  const int checkH = bCheck ? 16 : 0;
  const int buttonW = widest + (m_nButtonMargin > 0 ? 2 * m_nButtonMargin : 16);
  const int buttonH = m_nButtonHeight > 0 ? m_nButtonHeight : pUI->GetMetric(kMetricControlHeight);
  const int rowW = (buttonW + kButtonGap) * count - kButtonGap;
  const int contentW = std::max(rowW, checkW);
  int textW = 0, textH = 0;
  MeasureWrappedText(m_strMessage.c_str(), static_cast<int32_t>(m_strMessage.size()),
                     static_cast<int32_t>(GetFontID()), 0, pUI->GetMetric(GWM_SCREEN_W) - 32, &textW, &textH);
  const int top = m_nTextMarginY > 0 ? m_nTextMarginY : (m_dwType & GWMB_LOW_TEXT) ? 28 : 8;
  const int side = m_nTextMarginX > 0 ? m_nTextMarginX : 8;
  const int clientW = std::max(textW, contentW) + 2 * side;
  const int clientH = (bCheck ? checkH + 8 : 0) + top + textH + buttonH + 8;
  RECT rc{0, 0, clientW, clientH};
  pUI->AdjustWindowRect(&rc, GetStyle(), GetExStyle(), false);
  const int winW = rc.right - rc.left, winH = rc.bottom - rc.top;
  RECT area{0, 0, pUI->GetMetric(GWM_SCREEN_W), pUI->GetMetric(GWM_SCREEN_H)};
  if (GetParent() != nullptr) GetParent()->GetClientRect(&area);
  SetWindowPos((area.right - area.left - winW) / 2, (area.bottom - area.top - winH) / 2, winW, winH, 0);
  m_rcText = {(clientW - textW) / 2, top, (clientW - textW) / 2 + textW, top + textH};
  int y = m_rcText.bottom + 8;
  if (bCheck) {
    if (!m_CheckBox.Create(pUI, m_strCheckCaption.c_str(), 8, y, checkW, checkH, GWS_CHILD | GWS_VISIBLE,
                           GWCHS_EX_AUTOCHECK, this, this, kCheckBoxId, 0, 0))
      return GW_RESULT_FAIL;
    for (int state : {1, 0, 2}) m_CheckBox.SetStateTextColor(state, kTextColor);
    y += checkH + 8;
  }
  int x = (clientW - rowW) / 2;
  for (int i = 0; i < count; ++i, x += buttonW + kButtonGap)
    if (!m_aButtons[i].Create(pUI, m_astrCaptions[i].c_str(), x, y, buttonW, buttonH, GWS_CHILD | GWS_VISIBLE,
                              0, this, this, m_adwResults[i], 0, 0))
      return GW_RESULT_FAIL;
  pUI->PlayUISound6();
  return GW_RESULT_HANDLED;
}

int CGWModelessMsgBox::OnDraw(CGWDrawContext* ctx, uint32_t) {
  RECT client, visible;
  GetClientRect(&client);
  GetVisibleClientRect(&visible);
  if (visible.right <= visible.left || visible.bottom <= visible.top) return GW_RESULT_HANDLED;
  CGWViewportScope viewport(ctx, visible);
  ClientToScreenRect(&client);
  qvk::CNFont* pFont = GetWindowFont();
  if (pFont == nullptr) return GW_RESULT_FAIL;
  const int width = m_rcText.right - m_rcText.left;
  const int x = client.left + m_rcText.left;
  int y = client.top + m_rcText.top;
  const char16_t* text = m_strMessage.c_str();
  const int total = static_cast<int>(m_strMessage.size());
  for (int start = 0; start < total; y += pFont->GetPixelHeight()) {
    const int n = pFont->CountFitW(width, text + start, total - start, 0);
    if (n <= 0) break;
    int length = n, skip = 0;
    for (int i = 0; i < n; ++i) {
      if (text[start + i] == u'\n') {
        length = i, skip = 1;
        break;
      }
      if (text[start + i] == u'\r' && start + i + 1 < total && text[start + i + 1] == u'\n') {
        length = i, skip = 2;
        break;
      }
    }
    if (skip == 0 && start + n < total) {
      if (text[start + n] == u'\n')
        skip = 1;
      else if (text[start + n] == u'\r' && start + n + 1 < total && text[start + n + 1] == u'\n')
        skip = 2;
    }
    if (length > 0)
      GetUISystem()->GetRenderSet()->DrawText(ctx, x, y, GetFontID(),
                                              std::u16string(text + start, length).c_str(), m_dwTextColor);
    start += length + skip;
  }
  return GW_RESULT_HANDLED;
}

bool CGWModelessMsgBox::Answer(uint32_t dwResult) {
  CGWUISystem* pUI = GetUISystem();
  if ((GetStyle() & GWS_VISIBLE) == 0 || pUI == nullptr || pUI->IsDestroyPending(this)) return false;
  const uintptr_t check = m_CheckBox.IsCreated() ? static_cast<uintptr_t>(m_CheckBox.GetCheck()) : 0;
  if (dwResult == 2)
    pUI->PlayUISound3();
  else
    pUI->PlayUISound0();
  CGWBase* pOwner = GetOwner() != nullptr ? GetOwner() : GetParent();
  if (pOwner != nullptr) PostNotify(pOwner, GWMB_NOTIFY_ANSWER, GetCtrlID(), dwResult, check, this);
  ShowWindow(0);
  pUI->DestroyWindowLater(this);
  return true;
}

int CGWModelessMsgBox::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED) {
    const int count = CountButtons();
    for (int i = 0; i < count; ++i)
      if (m_aButtons[i].IsCreated() && m_adwResults[i] == a && Answer(static_cast<uint32_t>(a)))
        return GW_RESULT_HANDLED;
  } else if (code == 1 && Answer(2)) {
    return GW_RESULT_HANDLED;
  }
  return CGWBaseFrame::OnCommand(code, a, b, c, sender);
}

void CGWModelessMsgBox::PostNcDestroy() {
  if ((m_dwType & GWMB_KEEP_OBJECT) == 0) delete this;
}
