/*
 * Builds a tabbed frame with one filter page per chat window and two buttons along the bottom.
 * Chat windows are numbered from 1, and the same number serves as tab id and as argument of
 * GetPage and SelectPage, while m_Pages counts from 0. OnCreate makes the tabs, then the pages,
 * then the buttons; later clicks reach OnCommand, which switches pages, hides the frame or
 * restores the defaults.
 */
#include "CGWChatFilterFrame.h"

#include "Chat/CChatTypeFilter.h"
#include "CGWOptChatWnd.h"
#include "CGWOptionWnd.h"
#include "ChatFilterLinks.h"
#include "MsgText.h"

#include <ZivA_CNFont.h>

namespace {

constexpr uint32_t kTabCaptions[] = {9806, 9807, 9808};
constexpr uint32_t kDefaultsCaption = 9809, kCloseCaption = 9810;
constexpr int kMinTabWidth = 32, kButtonMargin = 24, kButtonGap = 8, kBelowPages = 52;
constexpr SIZE kTabSize{64, 24};

}  // namespace

CGWChatFilterFrame::~CGWChatFilterFrame() = default;

CGWOptChatWnd* CGWChatFilterFrame::GetPage(int nWindow) const {
  // The bound is the number of pages made so far, so this gives null before OnCreate has run and
  // for a page that failed.
  return nWindow >= 1 && nWindow <= int(m_Pages.size()) ? m_Pages[size_t(nWindow - 1)].Get() : nullptr;
}

int CGWChatFilterFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_Pages.clear();
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int tabH = Metric(kMetricButtonHeight);
  if (!m_Tab.Create(GetUISystem(), nullptr, 0, 0, w, tabH, 0x24, 0, this, this, kTabId, 0, 0))
    return GW_RESULT_FAIL;
  m_Tab.SetMinTabWidth(kMinTabWidth);
  m_Tab.SetTabSize(kTabSize);
  for (int i = 0; i < kPages; ++i) {
    CGWTabInfo info;
    info.caption = GetMsgText(kTabCaptions[i]);
    // Ids run from 1 so that a tab click can be passed to SelectPage unchanged.
    info.data = uint32_t(i + 1);
    m_Tab.AddTab(i + 1, info);
  }
  for (int i = 0; i < kPages; ++i) {
    auto* page = new CGWOptChatWnd;
    // The page enters the list before Create and leaves it again on failure, so the list holds
    // only pages that were created. Its window number is set first, to be in place while the page
    // is being created.
    m_Pages.emplace_back(page);
    page->SetChatWindow(uint32_t(i + 1));
    if (!page->Create(GetUISystem(), nullptr, 0, tabH, w, h - kBelowPages, 0x4, 0, this, this,
                      kFirstPageId + uint32_t(i), 0, 0)) {
      m_Pages.pop_back();
      return GW_RESULT_FAIL;
    }
  }
  SelectPage(1);
  return MakeButtons(w, h) ? GW_RESULT_HANDLED : GW_RESULT_FAIL;
}

// Lays the buttons out from the right edge leftwards, close button first, each as wide as its text
// plus a margin. With w 300 and text widths of 40 and 56, the close button is 64 wide at x 236,
// and the defaults button 80 wide at x 148.
bool CGWChatFilterFrame::MakeButtons(int w, int h) {
  const int buttonH = Metric(kMetricButtonHeight);
  int x = w;
  const uint32_t captions[] = {kCloseCaption, kDefaultsCaption};
  CGWButtonCtrl* buttons[] = {&m_Buttons[1], &m_Buttons[0]};
  const uint32_t ids[] = {kCloseId, kDefaultsId};
  for (int i = 0; i < 2; ++i) {
    const std::u16string text = GetMsgText(captions[i]);
    int textW = 0;
    // Without a font the text width stays 0 and the button is only as wide as its margin.
    if (qvk::CNFont* font = GetWindowFont()) font->GetTextExtentW(text.c_str(), int(text.size()), 0, &textW, nullptr);
    const int bw = textW + kButtonMargin;
    x -= bw;
    if (!buttons[i]->Create(GetUISystem(), text.c_str(), x, h - buttonH, bw, buttonH, 0x24, 0, this, this, ids[i], 0,
                            0))
      return false;
    x -= kButtonGap;
  }
  return true;
}

void CGWChatFilterFrame::SelectPage(int nWindow) {
  // A number outside the pages hides them all.
  for (int n = 1; n <= int(m_Pages.size()); ++n)
    if (CGWOptChatWnd* page = GetPage(n); CGWBase::IsCreated(page))
      page->ShowWindow(n == nWindow ? GW_SW_NORMAL : GW_SW_HIDE);
  m_Tab.SetCurTab(nWindow);
}

void CGWChatFilterFrame::RefreshAll() {
  for (auto& page : m_Pages) page.Get()->Refresh();
}

void CGWChatFilterFrame::RestoreDefaults() {
  // The filter is reset and saved before the pages refresh, so whatever they read from it is
  // already the default. The pages are reset even when there is no filter.
  if (CChatTypeFilter* filter = CurrentChatFilter()) {
    filter->Reset();
    filter->Save();
  }
  for (auto& page : m_Pages) {
    page.Get()->ResetOptions();
    page.Get()->Refresh();
  }
}

int CGWChatFilterFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWTCN_CLICK && sender == &m_Tab) {
    SelectPage(int(a));
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && sender == &m_Buttons[1]) {
    // The frame is hidden, not destroyed, so the pages keep their state for the next showing.
    ShowWindow(GW_SW_HIDE);
    return GW_RESULT_HANDLED;
  }
  if (code == GWBN_CLICKED && sender == &m_Buttons[0]) {
    RestoreDefaults();
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
