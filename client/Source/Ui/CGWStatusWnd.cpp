/*
 * Builds the tabbed status window: one page stays on top, and four more share the area below the
 * tabs, shown one at a time. A tab click arrives in OnCommand and goes to SelectPage, which swaps
 * the pages and refreshes the sign board and title pages from the own actor before showing them.
 * DrawSkinBackground puts the frame pieces and a fill behind the page area.
 */
#include "CGWStatusWnd.h"

#include "CGWImageSrcManager.h"
#include "CGWUISystem.h"

#include "CActorCl.h"
#include "GsRecvCommon.h"
#include "MsgText.h"

#include <iterator>

namespace {

constexpr uint32_t kCreateBack = 0x7FFF082B;
constexpr uint32_t kPageBack = 0xFFFFFFFF;
constexpr int kUserHeight = 170;
constexpr int kTabTop = 172, kTabHeight = 24;
constexpr uint32_t kPageStyle = 0x4, kTabStyle = 0x24;
constexpr int kMinTabWidth = 60;
constexpr SIZE kTabSize{64, 24};
// The frame around the page area: pieces 65 to 73 of the UI images, then 87.
constexpr int kCorner = 8;
constexpr int kFrameTop = 200, kFrameBottom = 366, kFillBottom = 374;
constexpr uint32_t kFramePieces = 65, kFrameFill = 87;

}  // namespace

int CGWStatusWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kCreateBack);
  RECT c;
  GetClientRect(&c);
  // The page height runs from kPageTop to the client's bottom; the four lower pages get the same
  // rectangle and cover one another, which is why SelectPage hides them first.
  const int w = c.right - c.left, pageHeight = c.bottom - c.top - kPageTop;
  CGWUISystem* ui = GetUISystem();
  // The two upper pages draw even when their children fail.
  if (m_UserStatus.Create(ui, u"ユーザーステータス", 0, 0, w, kUserHeight, kPageStyle, 0, this, this, 0, 0, 0))
    m_UserStatus.SetBkColor(kPageBack);
  if (m_UserStatus2.Create(ui, nullptr, 0, kPageTop, w, pageHeight, kPageStyle, 0, this, this, 0, 0, 0))
    m_UserStatus2.SetBkColor(kPageBack);
  // Without its skin the elemental page stays empty; the others still work.
  m_ElmStatus.Create(ui, nullptr, 0, kPageTop, w, pageHeight, kPageStyle, 0, this, this, 0, 0, 0);
  // Failure here fails the whole window, unlike for the pages above; SelectPage uses both without
  // asking IsCreated.
  if (!m_SignBoard.Create(ui, nullptr, 0, kPageTop, w, pageHeight, kPageStyle, 0, this, this, 0, 0, 0) ||
      !m_TitleFrame.Create(ui, nullptr, 0, kPageTop, w, pageHeight, kPageStyle, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  if (!m_Tab.Create(ui, nullptr, 0, kTabTop, w, kTabHeight, kTabStyle, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_Tab.SetMinTabWidth(kMinTabWidth);
  m_Tab.SetTabSize(kTabSize);
  // The tab number is the index SelectPage tests, so the captions must keep its order: second user
  // status, elemental, sign board, titles.
  for (size_t i = 0; i < std::size(kTabCaptions); ++i) {
    CGWTabInfo info;
    info.caption = GetMsgText(kTabCaptions[i]);
    m_Tab.AddTab(int(i), info);
  }
  m_Tab.SetCurTab(0);
  // The first tab's page is shown directly, to match SetCurTab(0) above.
  m_UserStatus.ShowWindow(GW_SW_NORMAL);
  m_UserStatus2.ShowWindow(GW_SW_NORMAL);
  SetBkColor(0);
  return GW_RESULT_HANDLED;
}

int CGWStatusWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // The page is switched first, and the base class still receives the click.
  if (code == GWTCN_CLICK) SelectPage(int(a));
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Hides the four lower pages and then shows the one asked for. An index outside 0 to 3 leaves the
// area without a page, though the tab control still gets the index. The upper page is not touched.
void CGWStatusWnd::SelectPage(int index) {
  m_UserStatus2.ShowWindow(GW_SW_HIDE);
  if (m_ElmStatus.IsCreated()) m_ElmStatus.ShowWindow(GW_SW_HIDE);
  m_SignBoard.ShowWindow(GW_SW_HIDE);
  m_TitleFrame.ShowWindow(GW_SW_HIDE);
  if (index == 0) m_UserStatus2.ShowWindow(GW_SW_NORMAL);
  if (index == 1 && m_ElmStatus.IsCreated()) m_ElmStatus.ShowWindow(GW_SW_NORMAL);
  if (index == 2) {
    // Loaded before it is shown, so each visit to the tab starts from the actor's current state.
    m_SignBoard.LoadFromActor();
    m_SignBoard.ShowWindow(GW_SW_NORMAL);
  }
  if (index == 3) {
    const CActorCl* own = GsOwnActor();
    // Without an own actor or its title data the page keeps what it held before and is shown all
    // the same.
    if (own != nullptr && own->GetTitleData() != nullptr) m_TitleFrame.SetData(own->GetTitleData(), own->m_TitleName);
    m_TitleFrame.ShowWindow(GW_SW_NORMAL);
  }
  m_Tab.SetCurTab(index);
}

void CGWStatusWnd::UpdateTitle(const CCharaTitleStateCl* titles, const std::u16string& text, bool) {
  m_TitleFrame.SetData(titles, text);
}

int CGWStatusWnd::DrawSkinBackground(CGWDrawContext* ctx) {
  // A minimized window skips both the base background and the frame.
  if ((GetStyle() & GWS_MINIMIZED) != 0) return GW_RESULT_HANDLED;
  if (CGWLayoutFrame::DrawSkinBackground(ctx) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (GetUISystem() == nullptr) return GW_RESULT_HANDLED;
  const RECT& c = ClientRectScreen();
  const LONG L = c.left, R = c.right, T = c.top + kFrameTop, B = c.top + kFrameBottom;
  // The order picks the image, since piece i uses id 65 + i: 65 to 67 the top row, 68 and 69 the
  // sides, 70 to 72 the bottom row, 73 the middle. Moving an entry would give it another image.
  const RECT pieces[] = {{L, T, L + kCorner, T + kCorner},         {L + kCorner, T, R - kCorner, T + kCorner},
                         {R - kCorner, T, R, T + kCorner},         {L, T + kCorner, L + kCorner, B},
                         {R - kCorner, T + kCorner, R, B},         {L, B, L + kCorner, B + kCorner},
                         {L + kCorner, B, R - kCorner, B + kCorner}, {R - kCorner, B, R, B + kCorner},
                         {L + kCorner, T + kCorner, R - kCorner, B}};
  CGWImageSrcManager* src = GetUISystem()->GetImageSrc();
  for (size_t i = 0; i < std::size(pieces); ++i) src->DrawImage(ctx, kFramePieces + uint32_t(i), &pieces[i], nullptr);
  // Spans the whole frame, from 200 to 374 below the client top, where the bottom row ends (366 +
  // 8). It is drawn after the pieces and so lies over them.
  const RECT fill{L, T, R, c.top + kFillBottom};
  src->DrawImageRect(ctx, kFrameFill, &fill, 0, 0);
  return GW_RESULT_HANDLED;
}
