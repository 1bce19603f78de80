/*
 * Holds the four option pages behind a tab control, with a reset and a close button below. Each
 * page sits in a scroll holder, and pages, holders and tabs share one index, which is how a tab
 * click finds what to show. OnCreate makes the page objects first, then the tab control, whose
 * page area gives the holders their size, then the buttons, and only then places everything
 * through Layout. The frame knows no single option: it asks the pages to reset or load themselves.
 */
#include "CGWOptionFrame.h"

#include "CGWOptGeneralWnd.h"
#include "CGWOptGrapchicsWnd.h"
#include "CGWOptKeyConfigWnd.h"
#include "CGWOptSoundWnd.h"
#include "CGWOptionScrollWnd.h"
#include "CGWUISystem.h"
#include "MsgText.h"
#include "OptionStores.h"

#include <ZivA_CNFont.h>

namespace {

constexpr int kButtonRow = 32;       // the tab control leaves this much below
constexpr int kButtonTop = 28;       // buttons' top above the client bottom
constexpr int kRightGap = 8, kButtonGap = 16;
constexpr int kResetExtra = 108, kCloseExtra = 48;
constexpr int kMinTabWidth = 32;
constexpr SIZE kTabSize{64, 24};
constexpr uint32_t kTabCaptions[] = {4100, 4101, 4102, 4103};
constexpr uint32_t kResetCaption = 4115, kCloseCaption = 4116;

// Gives 0 without a font; the buttons are then only as wide as their extra space.
int CaptionWidth(CGWBase& window, const std::u16string& text) {
  int w = 0;
  if (qvk::CNFont* font = window.GetWindowFont()) font->GetTextExtentW(text.c_str(), int(text.size()), 0, &w, nullptr);
  return w;
}

}  // namespace

CGWOptionFrame::~CGWOptionFrame() = default;

// Null for an index outside the list, which covers the time before OnCreate has filled it.
CGWOptionWnd* CGWOptionFrame::GetPage(int index) const {
  return index >= 0 && index < int(m_Pages.size()) ? m_Pages[size_t(index)].Get() : nullptr;
}

CGWOptionScrollWnd* CGWOptionFrame::GetHolder(int index) const {
  return index >= 0 && index < int(m_Holders.size()) ? m_Holders[size_t(index)].Get() : nullptr;
}

void CGWOptionFrame::ReleasePages() {
  m_Pages.clear();
  m_Holders.clear();
}

int CGWOptionFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  // Drops what an earlier creation left behind; otherwise the new pages would be appended after
  // the old ones and the indexes would no longer match the tabs.
  ReleasePages();
  // This order has to match kTabCaptions, and the general page has to stay at kGeneral, because it
  // is cast to its own class without a check.
  m_Pages.emplace_back(new CGWOptGeneralWnd);
  m_Pages.emplace_back(new CGWOptGrapchicsWnd);
  m_Pages.emplace_back(new CGWOptSoundWnd);
  m_Pages.emplace_back(new CGWOptKeyConfigWnd);
  RECT client;
  GetClientRect(&client);
  if (!m_Tab.Create(GetUISystem(), nullptr, 0, 0, client.right - client.left,
                    client.bottom - client.top - kButtonRow, 0x24, 0, this, this, kTabId, 0, 0))
    return GW_RESULT_FAIL;
  m_Tab.SetMinTabWidth(kMinTabWidth);
  m_Tab.SetTabSize(kTabSize);
  for (int i = 0; i < kPageCount; ++i) {
    CGWTabInfo info;
    info.caption = GetMsgText(kTabCaptions[i]);
    info.data = uint32_t(i);
    m_Tab.AddTab(i, info);
  }
  if (!MakePages()) return GW_RESULT_FAIL;
  const uint32_t captions[] = {kResetCaption, kCloseCaption};
  const int extras[] = {kResetExtra, kCloseExtra};
  for (int i = 0; i < 2; ++i) {
    const std::u16string text = GetMsgText(captions[i]);
    if (!m_Buttons[i].Create(GetUISystem(), text.c_str(), 0, 0, CaptionWidth(*this, text) + extras[i],
                             Metric(kMetricButtonHeight), 0x24, 0, this, this, kResetId + uint32_t(i), 0, 0))
      return GW_RESULT_FAIL;
  }
  // The buttons were created at 0, 0 and get their real place only here.
  Layout();
  SelectPage(kGeneral);
  SetBkColor(0);
  return GW_RESULT_HANDLED;
}

// Needs the tab control and its tabs, since the page area is taken from it. A false return makes
// OnCreate fail.
bool CGWOptionFrame::MakePages() {
  RECT page;
  m_Tab.GetPageRect(true, &page);
  for (int i = 0; i < kPageCount; ++i) {
    auto* holder = new CGWOptionScrollWnd;
    // Stored before Create, so that a holder whose creation fails is still owned by the list.
    m_Holders.emplace_back(holder);
    if (!holder->Create(GetUISystem(), nullptr, page.left, page.top, page.right - page.left,
                        page.bottom - page.top, 0x4, 0, &m_Tab, this, kFirstHolderId + uint32_t(i), 0, 0))
      return false;
    holder->SetPage(GetPage(i));
    if (!GetPage(i)->Create(GetUISystem(), nullptr, 0, 0, page.right - page.left, page.bottom - page.top, 0x24,
                            0, holder, holder, kFirstPageId + uint32_t(i), 0, 0))
      return false;
    // Called last, because the holder can arrange its page only once the page window exists.
    holder->LayoutPage();
  }
  return true;
}

// Runs on creation and on each resize, so it stops at whatever is not created yet.
void CGWOptionFrame::Layout() {
  if (!m_Tab.IsCreated()) return;
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  m_Tab.SetWindowPos(0, 0, w, h - kButtonRow, 0);
  RECT page;
  // Read after the tab control has its new size, as the page area depends on it.
  m_Tab.GetPageRect(true, &page);
  for (auto& holder : m_Holders)
    if (holder.Get()->IsCreated())
      holder.Get()->SetWindowPos(page.left, page.top, page.right - page.left, page.bottom - page.top, 0);
  if (!m_Buttons[0].IsCreated() || !m_Buttons[1].IsCreated()) return;
  RECT r0, r1;
  m_Buttons[0].GetWindowRect(&r0);
  m_Buttons[1].GetWindowRect(&r1);
  const int closeW = r1.right - r1.left, resetW = r0.right - r0.left;
  // Buttons are placed from the right edge and keep their widths. With w = 400, a close button of
  // 100 starts at 292 and a reset button of 150 at 292 - 16 - 150 = 126.
  const int closeX = w - kRightGap - closeW;
  m_Buttons[1].SetWindowPos(closeX, h - kButtonTop, closeW, r1.bottom - r1.top, 0);
  m_Buttons[0].SetWindowPos(closeX - kButtonGap - resetW, h - kButtonTop, resetW, r0.bottom - r0.top, 0);
}

int CGWOptionFrame::OnResize(int w, int h) {
  const int r = CGWLayoutFrame::OnResize(w, h);
  Layout();
  return r;
}

int CGWOptionFrame::GetMinMaxSize(RECT* out) {
  *out = {kMinWidth, kMinHeight, 65536, 65536};
  return GW_RESULT_HANDLED;
}

// All holders are hidden before one is shown, so two pages never overlap. The tab is set here as
// well, because the call may come from OnCreate and not from a click.
void CGWOptionFrame::SelectPage(int index) {
  for (auto& holder : m_Holders)
    if (holder.Get()->IsCreated()) holder.Get()->ShowWindow(GW_SW_HIDE);
  CGWOptionScrollWnd* holder = GetHolder(index);
  if (CGWBase::IsCreated(holder)) holder->ShowWindow(GW_SW_NORMAL);
  m_Tab.SetCurTab(index);
}

void CGWOptionFrame::ResetCurrentPage() {
  const int index = m_Tab.GetCurTab();
  if (index < 0 || index >= m_Tab.GetTabCount()) return;
  if (CGWOptionWnd* page = GetPage(index)) {
    page->ResetToDefault();
    // Has to come after the reset, which changes stored values but not the controls; without it
    // the page would go on showing the old settings.
    page->LoadSettings();
  }
}

// Safe to call early is not assumed by the frame; each of its pages returns at once while it is
// not created.
void CGWOptionFrame::LoadAllPages() {
  for (auto& page : m_Pages) page.Get()->LoadSettings();
}

void CGWOptionFrame::EnableWindowPosReset(bool enable) {
  if (auto* page = static_cast<CGWOptGeneralWnd*>(GetPage(kGeneral))) page->EnableWindowPosReset(enable);
}

void CGWOptionFrame::EnableWndOffInBtl(bool enable) {
  if (auto* page = static_cast<CGWOptGeneralWnd*>(GetPage(kGeneral))) page->EnableWndOffInBtl(enable);
}

int CGWOptionFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a == kResetId) {
    PlayOptionClick(this);
    ResetCurrentPage();
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && a == kCloseId) {
    // Closing is only posted as a notification; the frame neither hides nor destroys itself here.
    PostNotify(this, 1, 0, 0, 0, nullptr);
    return GW_RESULT_HANDLED;
  }
  if (code == GWTCN_CLICK && sender == &m_Tab) {
    SelectPage(static_cast<int>(a));
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// The page references go before the base class finishes the destruction; the holders stay listed
// until ReleasePages or the end of the frame object.
void CGWOptionFrame::PostNcDestroy() {
  m_Pages.clear();
  CGWLayoutFrame::PostNcDestroy();
}
