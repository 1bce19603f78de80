/*
 * Lays out one filter row, a coloured label beside two tabs, and turns a tab click into a stored
 * setting. SetRow has to run before creation, because OnCreate reads the caption and colour ids
 * from it. A click writes the filter for the row's key and chat window, then moves the tab through
 * ShowValue, which a caller can also use to show a value without storing it.
 */
#include "CGWOptChatFilterOne.h"

#include "CGWRenderSet.h"
#include "ChatFilterLinks.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

namespace {

constexpr uint32_t kLabelId = 1, kTabId = 2;
constexpr uint32_t kTabCaptions[] = {9811, 9812};
constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

CGWOptChatFilterOne::~CGWOptChatFilterOne() = default;

void CGWOptChatFilterOne::SetRow(uint32_t dwCaption, uint32_t dwKey, uint32_t dwColorId) {
  m_dwCaption = dwCaption;
  m_dwKey = dwKey;
  m_dwColorId = dwColorId;
}

int CGWOptChatFilterOne::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  // The tabs take what the label leaves: a width of 300 gives tabX = 208 and tabW = 92. A row
  // narrower than the label gets 0, not a negative width.
  const int tabX = kLabelX + kLabelWidth, tabW = w > tabX ? w - tabX : 0;
  if (!m_Label.Create(GetUISystem(), GetMsgText(m_dwCaption).c_str(), kLabelX, 0, kLabelWidth, h, 0x24, 0, this,
                      this, kLabelId, 0, 0) ||
      !m_Tab.Create(GetUISystem(), nullptr, tabX, 0, tabW, h, 0x24, 0, this, this, kTabId, 0, 0))
    return GW_RESULT_FAIL;
  m_Label.SetTextColor(GetLineColor(m_dwColorId));
  m_Tab.SetMinTabWidth(tabW / 3);
  for (int i = 0; i < 2; ++i) {
    CGWTabInfo info;
    info.caption = GetMsgText(kTabCaptions[i]);
    // The tab's position doubles as the filter value, so the caption order must stay shown, then
    // hidden.
    info.data = uint32_t(i);
    m_Tab.AddTab(i, info);
  }
  return GW_RESULT_HANDLED;
}

void CGWOptChatFilterOne::EnableRow(bool bEnable) {
  if (m_Tab.IsCreated()) m_Tab.EnableWindow(bEnable);
}

void CGWOptChatFilterOne::ShowValue(uint32_t dwValue) {
  if (m_Tab.IsCreated()) m_Tab.SetCurTab(int(dwValue));
}

int CGWOptChatFilterOne::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWTCN_CLICK && sender == &m_Tab) {
    SetChatFilterHidden(GetChatWindow(), m_dwKey, uint32_t(a));
    ShowValue(uint32_t(a));
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWOptChatFilterOne::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  const int r = CGWBase::OnDraw(ctx, value);
  if (ctx == nullptr) return r;
  RECT rc;
  GetWindowRect(&rc);
  const RECT edges[] = {{rc.left, rc.top, rc.right, rc.top + 1},
                        {rc.left, rc.bottom - 1, rc.right, rc.bottom},
                        {rc.left, rc.top, rc.left + 1, rc.bottom},
                        {rc.right - 1, rc.top, rc.right, rc.bottom}};
  // Four one-pixel strips form the outline, inside the window rectangle.
  for (const RECT& edge : edges) CGWRenderSet::FillRect(ctx, &edge, kWhite);
  return r;
}

int CGWOptChatFilterOne::DrawFrame(CGWDrawContext* ctx) {
  const int r = CGWBase::DrawFrame(ctx);
  // The cover comes after the base call so that it lies over what was drawn there.
  if (ctx != nullptr && !IsEnabledAndVisible()) {
    RECT visible;
    GetVisibleRect(&visible);
    CGWRenderSet::FillRect(ctx, &visible, kCoverColor);
  }
  return r;
}
