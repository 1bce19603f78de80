// The guide frame's pages: requests, page files, commands and their checks,
// timed events, the balloon's notifications and the confirmation box.
#include "CGWButtonCtrl.h"
#include "CGWModelessMsgBox.h"
#include "CGWUISystem.h"
#include "CGWVimmickBalloonFrame.h"
#include "CGWVimmickFrame.h"
#include "CGameInterfaceCl.h"
#include "Guide/CVimmickHost.h"
#include "Guide/CVimmickManager.h"
#include "VimmickFrameActions.h"

#include <new>

namespace {

constexpr uint32_t kClickCode = 4;
constexpr uint32_t kMenuCode = 6;
constexpr uint32_t kAnswerCode = 85;
constexpr uint32_t kTimerCode = 40;
constexpr uint32_t kAnswerYes = 3;
constexpr uint32_t kConfirmType = 532;
constexpr uint32_t kBalloonStyle = 8;
constexpr uint32_t kFontId = 7;
constexpr RECT kHelpArea{80, 60, 640, 480};

// The page shown when no file holds page 1000.
t_VMBFPage MenuPage() {
  t_VMBFPage page;
  page.m_nLayoutKind = kLayout4;
  auto element = [&page](int32_t kind, const char16_t* text) {
    t_VMBFPageElement e;
    e.m_nKind = kind;
    e.m_Text = text;
    page.m_Elements.push_back(e);
  };
  element(kElementText, u"何について聞きたいのかにゃ？");
  for (const char16_t* choice : {u"マニュアル", u"ユーザーサポート", u"とくにない"}) element(kElementSelect, choice);
  auto command = [&page](int32_t cmd, int32_t action, const t_VMBFExecParam& param) {
    t_VMBFPageCommand c;
    c.m_nCommand = cmd;
    c.m_nAction = action;
    c.m_Param = param;
    page.m_Commands.push_back(c);
  };
  t_VMBFExecParam none;
  t_VMBFExecParam support;
  support.m_bSet = true;
  support.m_nValue1 = 1001;
  support.m_nValue2 = 0;
  command(kCmdSelect1, kExecHelp, none);
  command(kCmdSelect1 + 1, kExecPageChange, support);
  command(kCmdSelect1 + 2, kExecExit, none);
  return page;
}

}  // namespace

// Requests are told apart by file alone: if page 1000 is waiting, a second request for it is
// dropped whatever its requester or index, and the result is still true. The page on show is not
// compared, so it can be queued again.
bool CGWVimmickFrame::QueueHelpRequest(uint32_t dwRequester, int32_t nFile, int32_t nIndex) {
  for (const t_Request& r : m_Queue)
    if (r.m_nFile == nFile) return true;
  m_Queue.push_back({dwRequester, nFile, nIndex});
  return true;
}

// A later check for the same command replaces the earlier one. Checks outlive page changes, since
// ShowPage clears only the commands.
void CGWVimmickFrame::RegisterCmdCheck(int32_t nCommand, CheckFn pfnCheck, uint32_t dwArg) {
  m_Checks[nCommand] = {pfnCheck, dwArg};
}

void CGWVimmickFrame::ClearTimers() {
  for (t_VMBFTimerSlot& slot : m_Timers) slot = t_VMBFTimerSlot{};
}

// Overwrites whatever the slot held; a slot number out of range is ignored. The delay counts runs
// of RunTimers: 0 fires on the next run, 3 on the fourth.
void CGWVimmickFrame::ArmTimer(int nSlot, int32_t nDelay, int32_t nInterval, int32_t nRepeat, int32_t nAction,
                               ActionFn pfn, const t_VMBFExecParam* pParam, uint32_t dwArg) {
  if (nSlot < 0 || nSlot >= kVimmickTimerSlots) return;
  t_VMBFTimerSlot& slot = m_Timers[size_t(nSlot)];
  slot = t_VMBFTimerSlot{};
  slot.m_bActive = true;
  slot.m_nRemaining = nDelay;
  slot.m_nInterval = nInterval;
  slot.m_nRepeat = nRepeat;
  slot.m_nAction = nAction;
  slot.m_pfnAction = pfn;
  if (pParam != nullptr) slot.m_Param = *pParam;
  slot.m_dwArg = dwArg;
}

bool CGWVimmickFrame::CreateBalloon() {
  // The balloon is created once and emptied for each later page.
  if (m_pBalloon != nullptr) {
    m_pBalloon->Reset();
    return true;
  }
  const CGameInterfaceCl* game = g_pGameInterface;
  auto balloon = std::make_unique<CGWVimmickBalloonFrame>(game != nullptr ? game->m_pImageBankMap : nullptr, kFontId);
  if (!balloon->Create(GetUISystem(), u"CVMBFrame", 0, 0, 320, 48, kBalloonStyle, 0, this, this, kBalloonId, 0, 0))
    return false;
  // Kept only after Create has succeeded, so a failed attempt leaves m_pBalloon null and the next
  // page tries again.
  m_pBalloon = std::move(balloon);
  return true;
}

// Reads the wanted index from m_nPageIndex, which ShowPage must set first, and writes back the
// index really used. A file without pages counts as not found, and only the menu page has a
// built-in replacement.
bool CGWVimmickFrame::LoadPage(int32_t nFile, t_VMBFPage& page, bool& bFromFile) {
  bFromFile = m_Book.LoadBcv(nFile);
  m_nPageCount = int32_t(m_Book.GetPageCount());
  if (bFromFile && m_Book.GetPageCount() > 0) {
    // An index past the file's pages shows its first page.
    const size_t index = m_nPageIndex >= 0 && size_t(m_nPageIndex) < m_Book.GetPageCount() ? size_t(m_nPageIndex) : 0;
    m_nPageIndex = int32_t(index);
    page = m_Book.GetPage(index);
    return true;
  }
  bFromFile = false;
  if (nFile != kMenuPage) return false;
  page = MenuPage();
  return true;
}

// Replaces the current page; a negative file means no page. Commands and timers go first, so
// nothing of the old page can fire on the new one. The result is true on every path, even when no
// page could be shown.
bool CGWVimmickFrame::ShowPage(uint32_t dwRequester, int32_t nFile, int32_t nIndex) {
  m_Commands.clear();
  ClearTimers();
  const bool bBalloon = CreateBalloon();
  // A trigger ends when another requester takes over. The result is -1 only when the sorry page
  // replaces a page that could not be loaded.
  if (m_dwRequester != 0 && m_dwRequester != dwRequester)
    m_pHost->ReportTriggerEnd(m_dwRequester, nFile == kSorryPage ? -1 : 0);
  m_dwRequester = dwRequester;
  if (nFile < 0) {
    m_nPageState = kNoPage;
    ResetPose(kPoseIdol1);
    m_Book.Clear();
    m_nPageFile = -1;
    m_nPageIndex = 0;
    m_nPageCount = 0;
    EndTrigger();
    return true;
  }
  if (!bBalloon) {
    m_nPageState = kNoPage;
    EndTrigger();
    return true;
  }
  m_nPageIndex = nIndex;
  t_VMBFPage page;
  bool bFromFile = false;
  if (!LoadPage(nFile, page, bFromFile)) {
    // A missing sorry page ends here, otherwise the call below would recurse without end.
    if (nFile == kSorryPage) {
      m_nPageState = kNoPage;
      EndTrigger();
      return true;
    }
    // Requester 0 differs from the one just stored, so the nested call reports the failure: if
    // requester 7 asks for a missing file, 7 is ended with -1 and the sorry page then belongs to
    // nobody.
    return ShowPage(0, kSorryPage, 0);
  }
  m_pBalloon->SetLayout(page.m_nLayoutKind, page.m_nWidth, page.m_nHeight);
  for (int32_t item : page.m_LayoutItems) m_pBalloon->AddLayoutItem(item);
  m_nPageFile = nFile;
  if (bFromFile) m_pBalloon->SetPageInfo(page.m_nPageNo, page.m_nPageCount);
  // Fades only when the pose differs or the main layer is fading out, as in the idle routine; a
  // steady figure already in the right pose is left alone.
  if (m_Change[0][3] < 0.0f || m_nPose != page.m_nPose) {
    ResetPose(kPoseNone);
    FadeInPose(page.m_nPose, 60.0f);
  }
  ApplyPage(page);
  // Must follow ApplyPage, which makes the balloon visible and arranges it: PlaceBalloon skips a
  // hidden balloon and uses its size.
  PlaceBalloon();
  m_nPageState = kPageShown;
  if (!(GetStyle() & GWS_VISIBLE)) CGWLayoutFrame::ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
  // The base method is called on purpose. This class's own ShowWindow would mark the page
  // minimised, and RunPage would then stop polling its commands.
  if (page.m_nLayoutKind == kLayoutCheckOnly) CGWLayoutFrame::ShowWindow(GW_SW_HIDE);
  // Reports the index after LoadPage's correction: index 9 in a file of three pages is reported as
  // 0.
  m_pHost->ReportPageShown(dwRequester, nFile, m_nPageIndex);
  return true;
}

void CGWVimmickFrame::EndTrigger() {
  m_pHost->ReportTriggerEnd(m_dwRequester, 0);
  // Ended once: the next page of another requester does not end it again.
  m_dwRequester = 0;
}

void CGWVimmickFrame::ApplyPage(const t_VMBFPage& page) {
  if (!page.m_Elements.empty()) {
    // The qualified call goes past the balloon's own ShowWindow, which handles some states without
    // changing the visibility. A page without elements never reaches it, so its balloon is not
    // shown here.
    m_pBalloon->CGWBase::ShowWindow(GW_SW_NORMAL);
    for (const t_VMBFPageElement& e : page.m_Elements) {
      if (e.m_nKind == kElementText) {
        m_pBalloon->SetText(e.m_nIndex, e.m_Text);
      } else if (e.m_nKind == kElementSelect) {
        m_pBalloon->AddSelect(e.m_Text);
      } else if (e.m_nKind == kElementImage) {
        m_pBalloon->SetImage(e.m_nIndex, e.m_strImage, e.m_SrcRect);
      } else if (e.m_nKind == kElementAnime) {
        m_pBalloon->SetAnime(e.m_nIndex, e.m_strAnime, e.m_strBank, e.m_Place);
      }
    }
  }
  m_pBalloon->Arrange();
  for (const t_VMBFPageCommand& c : page.m_Commands) {
    // A button appears only if the page has a command for it: kCmdButton1 + 2 shows button 2.
    if (c.m_nCommand >= kCmdButton1 && c.m_nCommand < kCmdButton1 + CGWVimmickBalloonFrame::kControls)
      if (CGWButtonCtrl* button = m_pBalloon->GetButton(c.m_nCommand - kCmdButton1))
        button->ShowWindow(GW_SW_NORMAL);
    const bool bCommandKind = c.m_nAction >= kExecPageChange && c.m_nAction <= kExecHelp;
    // A repeated command number overwrites the earlier entry. An action outside the range gets no
    // function, so the command then only sets its return pose.
    m_Commands[c.m_nCommand] = {c.m_nAction, c.m_nReturnPose,
                                bCommandKind ? VimmickFrameActions::For(c.m_nAction) : nullptr, 0, c.m_Param};
    // Drops a line spoken before this page, so that it does not count as the answer to it.
    if (c.m_nCommand == kCmdTalkOk) m_pHost->ClearOwnChatLine();
  }
  for (const t_VMBFTimerEvent& t : page.m_Timers) {
    const bool bTimerKind = (t.m_nAction >= kExecPageChange && t.m_nAction <= kExecHelp) ||
                            (t.m_nAction >= kExecVimmickType && t.m_nAction <= kExecAnimeFadeIn);
    ArmTimer(t.m_nSlot, t.m_nDelay, t.m_nInterval, t.m_nRepeat, t.m_nAction,
             bTimerKind ? VimmickFrameActions::For(t.m_nAction) : nullptr, &t.m_Param, 0);
  }
}

// Counts each active slot down by one and fires those that have run out. With a repeat of 3 and an
// interval of 10 a slot fires three times, 11 runs apart; a repeat of 0 or 1 fires once.
void CGWVimmickFrame::RunTimers() {
  for (t_VMBFTimerSlot& slot : m_Timers) {
    if (!slot.m_bActive) continue;
    if (slot.m_nRemaining-- > 0) continue;
    if (slot.m_nRepeat > 1 && ++slot.m_nFired < slot.m_nRepeat) {
      slot.m_nRemaining = slot.m_nInterval;
    } else {
      // Switched off before the action runs, because the action may arm this same slot again, as
      // the idle steps can.
      slot.m_bActive = false;
    }
    // The action may show a page, which clears the slots: it runs on copies.
    const ActionFn pfn = slot.m_pfnAction;
    const t_VMBFExecParam param = slot.m_Param;
    const uint32_t dwArg = slot.m_dwArg;
    const int32_t nAction = slot.m_nAction;
    if (pfn != nullptr) pfn(*this, kTimerCode, param.m_bSet ? &param : nullptr, dwArg);
    // These actions can replace the page and its slots; going on would count down the new page's
    // timers in the same pass.
    if (nAction == kExecPageChange || nAction == kExecExit) return;
  }
}

void CGWVimmickFrame::RunCommand(int32_t nCommand, const t_VMBFCmdAction& action) {
  // The argument usually refers to an entry of m_Commands, which the action may clear by showing
  // another page.
  const t_VMBFCmdAction copy = action;
  // Done before the action, so that a page shown by it compares its pose with the return pose and
  // can start its own fade.
  ResetPose(copy.m_nReturnPose);
  if (copy.m_pfnAction != nullptr)
    copy.m_pfnAction(*this, nCommand, copy.m_Param.m_bSet ? &copy.m_Param : nullptr, copy.m_dwArg);
}

// Runs at most one command or one request per frame. A minimised page does neither: its commands
// rest and the queue waits until the page is gone.
void CGWVimmickFrame::RunPage() {
  if (m_nPageState == kPageShown) {
    for (const auto& [id, action] : m_Commands) {
      const auto check = m_Checks.find(id);
      // Commands without a check, such as those of buttons and choices, are left to the clicks. If
      // several checks hold, the lowest command number wins, since the map is sorted.
      if (check == m_Checks.end() || check->second.first == nullptr ||
          !check->second.first(*this, check->second.second))
        continue;
      RunCommand(id, action);
      // The command may have changed m_Commands, so the loop must not go on with its iterator.
      return;
    }
  } else if (m_nPageState == kNoPage && !m_Queue.empty()) {
    const t_Request request = m_Queue.front();
    m_Queue.pop_front();
    ShowPage(request.m_dwRequester, request.m_nFile, request.m_nIndex);
  }
}

void CGWVimmickFrame::FireCommand(int32_t nCommand) {
  const auto found = m_Commands.find(nCommand);
  if (found != m_Commands.end()) RunCommand(nCommand, found->second);
}

// The box does not block, so the command is only remembered here and runs when OnCommand receives
// the answer. If the box cannot be created, nothing stays pending.
void CGWVimmickFrame::OpenConfirm(int32_t nCommand) {
  auto* box = new (std::nothrow) CGWModelessMsgBox;
  if (box == nullptr) return;
  if (!box->Create(GetUISystem(), kConfirmId, u"フルスクリーン時の確認",
                   u"フルスクリーンの場合、ゲーム画面が最小化され、\n公式サイトのお問い合わせページが表示されます。\nよろしいですか？",
                   kConfirmType, nullptr, this, 0)) {
    delete box;
    return;
  }
  m_nPendingConfirm = nCommand;
}

void CGWVimmickFrame::OnChoice(int32_t nChoice) {
  const int32_t nCommand = kCmdSelect1 + nChoice;
  const auto found = m_Commands.find(nCommand);
  CGWUISystem* ui = GetUISystem();
  if (found == m_Commands.end()) {
    if (ui != nullptr) ui->PlayUISound5();
    return;
  }
  // In full screen the help action waits for the player's consent; the other actions run at once.
  if (found->second.m_nAction == kExecHelp && m_pHost->IsFullScreen()) {
    OpenConfirm(nCommand);
    return;
  }
  if (ui != nullptr) ui->PlayUISound0();
  RunCommand(nCommand, found->second);
}

void CGWVimmickFrame::OnControl(uint32_t dwId) {
  CGWUISystem* ui = GetUISystem();
  int32_t nCommand = 0;
  // Maps the push buttons' ids to their commands: 1203 becomes kCmdButton1 + 2.
  if (dwId >= CGWVimmickBalloonFrame::kButtonId && dwId < CGWVimmickBalloonFrame::kButtonId + 5) {
    nCommand = int32_t(dwId - CGWVimmickBalloonFrame::kButtonId) + kCmdButton1;
  } else if (dwId == 2) {
    nCommand = kCmdCloseBox;
  } else {
    if (ui != nullptr) ui->PlayUISound5();
    return;
  }
  FireCommand(nCommand);
  if (ui != nullptr) ui->PlayUISound0();
}

int CGWVimmickFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == kClickCode && a == CGWVimmickBalloonFrame::kMinimizeId) {
    m_nPageState = kPageMinimised;
    if (m_pBalloon != nullptr) m_pBalloon->CGWBase::ShowWindow(GW_SW_HIDE);
    return GW_RESULT_HANDLED;
  }
  if (code == kClickCode && a == CGWVimmickBalloonFrame::kMenuId) {
    OnChoice(int32_t(b));
  } else if (code == kClickCode) {
    OnControl(uint32_t(a));
  } else if (code == kMenuCode) {
    if (a == 10000) {
      m_pHost->OpenWebPage(0);
    } else if (a == 10001) {
      if (m_pHost->IsHelpPagesOpen())
        m_pHost->CloseHelpPages();
      else
        m_pHost->OpenHelpPages(kHelpArea, 0);
    } else if (a >= 10002 && a <= 10009 && m_pLayers[0] != nullptr) {
      m_pLayers[0]->SetAnim(int32_t(a - 10001));
    }
  } else if (code == kAnswerCode && a == kConfirmId) {
    const int32_t nPending = m_nPendingConfirm;
    // Cleared before the command runs and for every answer, so one question can start its command
    // once at most.
    m_nPendingConfirm = 0;
    // Looked up in the page now on show: if that page has no such command, the answer does
    // nothing.
    if (b == kAnswerYes && nPending != 0) FireCommand(nPending);
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Closing does not destroy the frame. A page with a close command runs it, a page without one
// stays open, and only a frame without a page goes back to no page and hides.
int CGWVimmickFrame::OnClose() {
  if (m_nPendingConfirm != 0) {
    CGWBase* box = FindChildByCtrlID(kConfirmId);
    if (box == nullptr && GetUISystem() != nullptr) box = GetUISystem()->FindTopLevelByCtrlID(kConfirmId);
    // The owner is compared because the search by id alone could find a box opened by another
    // window.
    if (box != nullptr && box->GetOwner() == this && box->IsCreated()) box->DestroyWindow();
    m_nPendingConfirm = 0;
  }
  if (m_Commands.count(kCmdCloseBox) != 0) {
    FireCommand(kCmdCloseBox);
    CGWLayoutFrame::ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
  } else if (m_nPageFile >= 0) {
    CGWLayoutFrame::ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
  } else {
    ShowPage(0, -1, 0);
    CGWLayoutFrame::ShowWindow(GW_SW_HIDE);
  }
  return GW_RESULT_HANDLED;
}
