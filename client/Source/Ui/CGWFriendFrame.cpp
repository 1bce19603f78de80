/*
 * Shows the own character's friends and refused names under two tabs and sends requests to add,
 * remove or refresh them. Buttons and menu only send; the stored lists change in OnFriendOp and
 * OnFriendState. Rows are kept in the order of the stored list, so a row number serves as an index
 * into the list chosen by m_nPage. Once a state request has gone out, m_byStateRequested stays set
 * and OnDraw repeats the request whenever the interval has passed. Questions run in a separate box
 * whose answer goes to the friend manager.
 */
#include "CGWFriendFrame.h"

#include "CActorCl.h"
#include "CFriendListCl.h"
#include "CFriendManagerCl.h"
#include "CGWMenu.h"
#include "CGWModelessMsgBox.h"
#include "CGWPlayWindows.h"
#include "CGWPopupMenu.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CNetRequest.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"
#include "ItemMarkIcons.h"
#include "MsgText.h"
#include "NetRequestSenders.h"
#include "SysMsgOutput.h"
#include "WireText.h"

#include <Net_LeBytes.h>

#include <new>

namespace {

constexpr int kChatSystem = 14;
constexpr uint32_t kAddedColour = 95, kRemovedColour = 96, kRefusedColour = 97, kUnrefusedColour = 98,
                   kRefusalColour = 99;
// The on-line and off-line marks are entries of the emote icons' category of
// the item icon set.
constexpr uint32_t kItemIconSet = 1, kOnlineIcon = 15, kOfflineIcon = 12;
constexpr int32_t kMarkCategory = 15;
constexpr uint32_t kTextColour = 0xFF50463C, kSelectColour = 0xE0E0E040, kBlack = 0xFF000000;
constexpr int kButtonW = 80, kButtonH = 24, kRowH = 20;
constexpr uint32_t kQuestionStyle = 0x200;
constexpr uint32_t kMenuCommand = 6, kTabRefused = 92;
// A FILETIME counts in units of 100 nanoseconds.
constexpr uint64_t kTicksPerSecond = 10000000;
// The state message: its entries and where each holds flags, id and name.
constexpr size_t kStateCountAt = 36, kStateEntriesAt = 40, kStateEntry = 168;
// Byte offsets within one entry, except the last, which counts 16-bit units: 64 units are 128
// bytes, and 40 + 128 gives the entry size of 168.
constexpr size_t kEntryFlags = 8, kEntryId = 32, kEntryName = 40, kEntryNameUnits = 64;

CFriendManagerCl* FriendManager() {
  CGameContextCl* pGame = GetGameContext();
  return pGame != nullptr ? pGame->m_pFriends : nullptr;
}

uint64_t Ticks(const FILETIME& t) {
  return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// The last state request's time is kept in the own character data.
bool StatesAreOld() {
  const CMyCharaDataCl* pOwn = GsOwnCharaData();
  if (pOwn == nullptr) return false;
  const uint64_t last = (static_cast<uint64_t>(pOwn->m_adwFriendPair[1]) << 32) | pOwn->m_adwFriendPair[0];
  // The difference is unsigned, so a stored time later than now wraps to a huge value and also
  // counts as old.
  return Ticks(NetSystemFileTime()) - last >= CGWFriendFrame::kStateIntervalSeconds * kTicksPerSecond;
}

// Sends one entry per friend with the 64-bit id split into its low and high halves. The last field
// tells whether the name is filled in.
void SendStateRequest(const CFriendListCl& lists) {
  const CFriendListBaseCl* pFriends = lists.GetList(CFriendListCl::kFriends);
  std::vector<t_NetFriendMemo> entries;
  for (size_t i = 0; pFriends != nullptr && i < lists.Count(CFriendListCl::kFriends); ++i) {
    const CFriendListOneCl* pEntry = pFriends->At(static_cast<int>(i));
    entries.push_back({static_cast<uint32_t>(pEntry->m_qwId), static_cast<uint32_t>(pEntry->m_qwId >> 32),
                       pEntry->m_Name, !pEntry->m_Name.empty()});
  }
  NetSendFriendMemo(entries);
}

}  // namespace

// The list stays owned by the manager set and may be absent, so the methods here fetch and test it
// on each use instead of keeping the pointer.
CFriendListCl* GetOwnFriendList() {
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  return pOwn != nullptr && pOwn->m_pManagerSet != nullptr ? pOwn->m_pManagerSet->m_pFriends.get() : nullptr;
}

CGWFriendFrame* CGWUIManager::GetFriendFrm() const {
  CGWBase* pWnd = GetPlayWindow(kWndFriend);
  // The cast relies on the kWndFriend place holding nothing but a CGWFriendFrame.
  return CGWBase::IsCreated(pWnd) ? static_cast<CGWFriendFrame*>(pWnd) : nullptr;
}

CGWFriendFrame* GetFriendFrm() {
  CGameContextCl* pGame = GetGameContext();
  return pGame != nullptr && pGame->m_pUIManager != nullptr ? pGame->m_pUIManager->GetFriendFrm() : nullptr;
}

// The box was created with this frame as the receiver of its answer, so it must not outlive the
// frame.
CGWFriendFrame::~CGWFriendFrame() {
  CloseQuestion();
}

int CGWFriendFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  // The size the frame is created with becomes its least size, which GetMinMaxSize reports.
  m_MinSize = {client.right - client.left, client.bottom - client.top};
  if (!CreateControls(m_MinSize.cx, m_MinSize.cy)) return GW_RESULT_FAIL;
  // Must be set before PageChanged, which fills the list only in a created frame.
  m_byCreated = 1;
  PageChanged();
  return GW_RESULT_HANDLED;
}

bool CGWFriendFrame::CreateControls(int w, int h) {
  CGWUISystem* ui = GetUISystem();
  constexpr uint32_t kShown = GWS_CHILD | GWS_VISIBLE;
  // Leaves 72 pixels below the tabs for the name field, which starts 56 above the bottom, and the
  // buttons, which start 26 above it.
  if (!m_Tab.Create(ui, nullptr, 0, 0, w, h - 72, kShown, 0, this, this, kTab, 0, 0)) return false;
  m_Tab.SetTabSize({64, 24});
  m_Tab.SetMinTabWidth(32);
  for (int i = 0; i < 2; ++i) {
    CGWTabInfo info;
    info.caption = GetMsgText(2522 + i);
    m_Tab.AddTab(i, info);
  }
  RECT page;
  m_Tab.GetPageRect(true, &page);
  const int pw = page.right - page.left, ph = page.bottom - page.top;
  // Centres two buttons of 80 with 16 between them, 176 in all. For w = 256 side is 40: the left
  // button starts at 40, the right one at 136.
  const int side = (w - 176) / 2;
  // The chain stops at the first control that fails. Whisper and Add share both place and id,
  // since PageChanged shows one of them at a time and OnCommand tells them apart by the page. Add
  // and the name controls start hidden, as they belong to the refused page.
  if (!m_ListFrame.Create(ui, nullptr, page.left + 2, page.top, pw - 4, ph, kShown, 0, &m_Tab, this, 0, 0, 0) ||
      !m_List.Create(ui, nullptr, page.left + 4, page.top + 2, pw - 8, ph - 4, kShown, 0x4004, &m_Tab, this, kList,
                     0, 0) ||
      !m_NameFrame.Create(ui, nullptr, 8, h - 56, w - 16, 22, GWS_CHILD, 0, this, this, 0, 0, 0) ||
      !m_NameEdit.Create(ui, nullptr, 8, h - 56, w - 16, 22, GWS_CHILD, 0, this, this, kNameEdit, 0, 0) ||
      !m_Whisper.Create(ui, GetMsgText(2519).c_str(), side, h - 26, kButtonW, kButtonH, kShown, 0, this, this,
                        kWhisper, 0, 0) ||
      !m_Add.Create(ui, GetMsgText(2520).c_str(), side, h - 26, kButtonW, kButtonH, GWS_CHILD, 0, this, this,
                    kWhisper, 0, 0) ||
      !m_Remove.Create(ui, GetMsgText(2521).c_str(), w - side - kButtonW, h - 26, kButtonW, kButtonH, kShown, 0,
                       this, this, kRemove, 0, 0) ||
      !m_Count.Create(ui, u"0/30", w - 56, 8, 48, 20, kShown, 0x200, &m_Tab, this, kCount, 0, 0))
    return false;
  // A single column as wide as the list; its cell text is the name that RemoveSelected reads back.
  CGWHeaderColumn column;
  column.m_nWidth = pw - 8;
  m_List.InsertColumn(0, column);
  m_List.SetRowLook(kRowH, kTextColour, kSelectColour);
  m_NameEdit.SetTextColor(kBlack);
  m_NameEdit.SetBkColor(0);
  m_Count.SetTextColor(kBlack);
  return true;
}

// Does no layout: the controls keep the places CreateControls gave them.
int CGWFriendFrame::OnResize(int, int) {
  return GW_RESULT_HANDLED;
}

int CGWFriendFrame::GetMinMaxSize(RECT* out) {
  *out = {m_MinSize.cx, m_MinSize.cy, 65536, 65536};
  return GW_RESULT_HANDLED;
}

// State 1 is on-line; any other value shows the off-line mark.
uint32_t CGWFriendFrame::StateIcon(uint32_t dwState) {
  return GetCategoryIconIndex(kMarkCategory, dwState == 1 ? kOnlineIcon : kOfflineIcon);
}

// Appends at the end, as the stored list does, which keeps row numbers equal to list indexes.
// Refused names get no mark because no state is kept up for them.
void CGWFriendFrame::AddRow(const std::u16string& name, uint32_t dwState) {
  if (m_nPage == CFriendListCl::kRefused)
    m_List.InsertRow(m_List.GetRowCount(), name.c_str());
  else
    m_List.InsertIconRow(m_List.GetRowCount(), name.c_str(), kItemIconSet, StateIcon(dwState), 0, 0);
}

void CGWFriendFrame::SetRowState(int nRow, uint32_t dwState) {
  m_List.SetRowIcon(nRow, kItemIconSet, StateIcon(dwState));
}

// Rebuilds the rows from the stored list with the states last known; newer ones come in later
// through OnFriendState. An nSelection of -1 selects nothing, and a missing list leaves the view
// empty.
void CGWFriendFrame::FillList(int nSelection) {
  m_List.DeleteAllRows();
  const CFriendListCl* pLists = GetOwnFriendList();
  const CFriendListBaseCl* pList = pLists != nullptr ? pLists->GetList(m_nPage) : nullptr;
  for (size_t i = 0; pList != nullptr && i < pLists->Count(m_nPage); ++i) {
    const CFriendListOneCl* pEntry = pList->At(static_cast<int>(i));
    AddRow(pEntry->m_Name, pEntry->m_dwState);
  }
  UpdateCount();
  m_List.SetCurSel(nSelection);
  // OnCommand compares against this value to play the selection sound only for a different row.
  m_nSelected = nSelection;
}

void CGWFriendFrame::UpdateCount() {
  const CFriendListCl* pLists = GetOwnFriendList();
  const std::u16string text = FormatWString(u"%d/%d", pLists != nullptr ? static_cast<int>(pLists->Count(m_nPage)) : 0,
                                             kMaxEntries);
  m_Count.SetWindowText(text.c_str());
}

// Before the first state request even the current page is filled again; after it, choosing the
// current page does nothing.
void CGWFriendFrame::SelectPage(int nPage) {
  if (m_byStateRequested != 0 && nPage == m_nPage) return;
  m_Tab.SetCurTab(nPage);
  PageChanged();
}

// Brings the controls in line with the current tab, and any tab that is not the refused one counts
// as friends. The rows are rebuilt if the page changed or no state request has been made yet.
void CGWFriendFrame::PageChanged() {
  const int nPage = m_Tab.GetCurTab() == CFriendListCl::kRefused ? CFriendListCl::kRefused : CFriendListCl::kFriends;
  const bool bChanged = nPage != m_nPage;
  // Stored before FillList runs, because FillList, AddRow and UpdateCount read the page from here.
  m_nPage = nPage;
  const bool bRefused = nPage == CFriendListCl::kRefused;
  m_Whisper.ShowWindow(bRefused ? GW_SW_HIDE : GW_SW_NORMAL);
  m_Add.ShowWindow(bRefused ? GW_SW_NORMAL : GW_SW_HIDE);
  m_NameEdit.ShowWindow(bRefused ? GW_SW_NORMAL : GW_SW_HIDE);
  m_NameFrame.ShowWindow(bRefused ? GW_SW_NORMAL : GW_SW_HIDE);
  if (m_byCreated != 0 && (m_byStateRequested == 0 || bChanged)) FillList(-1);
}

// Applies a confirmed change to the stored list and to the rows. Operation 1 adds, 2 removes and
// other values are ignored. Friends are identified by id, refused entries by name alone, which is
// why their removal passes id 0.
void CGWFriendFrame::OnFriendOp(uint32_t dwOperation, uint32_t dwList, uint64_t qwId, const std::u16string& name) {
  CFriendListCl* pLists = GetOwnFriendList();
  CFriendListBaseCl* pList = pLists != nullptr ? pLists->GetList(static_cast<int>(dwList)) : nullptr;
  if (pList == nullptr) return;
  const int nList = static_cast<int>(dwList);
  const bool bRefused = nList == CFriendListCl::kRefused;
  if (dwOperation == 1) {
    // Must come before the entry is stored: a change of page fills the rows from the list, and
    // with the entry already in it AddRow would show the name twice.
    SelectPage(nList);
    const bool bPresent = bRefused ? pList->IndexByName(name) >= 0 : pList->IndexById(qwId) >= 0;
    // A full list or a known entry adds nothing and gives no message, but the count is refreshed
    // and the window still opens.
    if (pList->Count() < pList->m_dwCapacity && !bPresent) {
      pLists->m_dwChanged = 1;
      pList->Add(qwId, name);
      // A new friend is taken as on-line at once, matching the state 1 that AddRow shows.
      if (!bRefused) pList->Update(qwId, name, 1);
      PutSysMsg(kChatSystem, bRefused ? kRefusedColour : kAddedColour, bRefused ? 2509 : 2508, name.c_str());
      if (m_nPage == nList) AddRow(name, 1);
    }
    UpdateCount();
    ShowWindow(GW_SW_NORMAL);
  } else if (dwOperation == 2) {
    const int nRow = pLists->RemoveFrom(nList, bRefused ? 0 : qwId, name);
    PutSysMsg(kChatSystem, bRefused ? kUnrefusedColour : kRemovedColour, bRefused ? 2505 : 2504, name.c_str());
    // RemoveFrom's result is used as the row number, and only when the affected list is the one on
    // view.
    if (nRow >= 0 && m_nPage == nList) m_List.DeleteRow(nRow);
    UpdateCount();
  }
}

// Takes over the states sent for the friends, provided the message is addressed to the own
// character's id.
void CGWFriendFrame::OnFriendState(const uint8_t* pMsg, size_t uSize) {
  const CActorCl* pOwn = GsOwnActor();
  CFriendListCl* pLists = GetOwnFriendList();
  // The size test stands before the read at offset 20 and also covers the count at 36, so a short
  // message is dropped before anything is read from it.
  if (pOwn == nullptr || pLists == nullptr || uSize < kStateEntriesAt || qvk::NGetLE64(pMsg + 20) != pOwn->m_qwUid)
    return;
  const size_t uCount = qvk::NGetLE32(pMsg + kStateCountAt);
  // The count comes from the message and is limited by its real size: with 376 bytes and a count
  // of 5, two entries are read, as 40 + 2 * 168 is 376.
  for (size_t i = 0; i < uCount && kStateEntriesAt + kStateEntry * (i + 1) <= uSize; ++i) {
    const uint8_t* pEntry = pMsg + kStateEntriesAt + kStateEntry * i;
    const uint64_t qwId = qvk::NGetLE64(pEntry + kEntryId);
    const std::u16string name = ReadWireText(pEntry + kEntryName, kEntryNameUnits);
    // Only the lowest bit of the flags is the on-line state; the others are masked off.
    const uint32_t dwState = qvk::NGetLE32(pEntry + kEntryFlags) & 1;
    pLists->UpdateFriend(qwId, name, dwState);
    const int nRow = pLists->Find(CFriendListCl::kFriends, qwId, name);
    // The stored state is updated on either page, but refused rows must not be given a friend's
    // mark.
    if (m_nPage == CFriendListCl::kFriends && nRow >= 0) SetRowState(nRow, dwState);
  }
}

// Only one question stands at a time: a new one closes the last without sending an answer for it.
// Mode 0 has the longer text and three buttons, other modes drop the first button.
void CGWFriendFrame::ShowQuestion(uint64_t qwId, const std::u16string& name, uint32_t dwMode) {
  CloseQuestion();
  std::u16string text = FormatWString(GetMsgText(2512).c_str(), name.c_str());
  if (dwMode == 0)
    text += u"\n" + FormatWString(GetMsgText(2513).c_str(), name.c_str()) + GetMsgText(2514) + GetMsgText(2515);
  auto* pBox = new (std::nothrow) CGWModelessMsgBox;
  if (pBox == nullptr) return;
  int nSlot = 0;
  if (dwMode == 0) pBox->SetButton(nSlot++, GetMsgText(2516).c_str(), 1000);
  // Counting nSlot up keeps the buttons without a gap: 1001 sits in place 1 in mode 0 and in place
  // 0 otherwise.
  pBox->SetButton(nSlot++, GetMsgText(2517).c_str(), 1001);
  pBox->SetButton(nSlot, GetMsgText(2518).c_str(), 1002);
  if (!pBox->Create(GetUISystem(), kQuestionBox, GetMsgText(2511).c_str(), text.c_str(), kQuestionStyle, nullptr,
                    this, 0)) {
    delete pBox;
    return;
  }
  // Stored only after the box was created; a box that failed was deleted above and must leave no
  // pointer here. The id is kept because the answer message brings back just the button.
  m_pQuestion = pBox;
  m_qwQuestionId = qwId;
  m_QuestionName = name;
}

void CGWFriendFrame::CloseQuestion() {
  if (CGWBase::IsCreated(m_pQuestion)) m_pQuestion->DestroyWindow();
  m_pQuestion = nullptr;
}

// Uses the selected row as an index into the friends list, so it may be called only while the
// friends page is open. Friends who are not on-line are passed over.
void CGWFriendFrame::WhisperSelected() {
  const CFriendListCl* pLists = GetOwnFriendList();
  const CFriendListBaseCl* pList = pLists != nullptr ? pLists->GetList(CFriendListCl::kFriends) : nullptr;
  const CFriendListOneCl* pEntry = pList != nullptr ? pList->At(m_List.GetCurSel()) : nullptr;
  CGameContextCl* pGame = GetGameContext();
  if (pEntry == nullptr || pEntry->m_dwState != 1 || pGame == nullptr || pGame->m_pUIManager == nullptr) return;
  pGame->m_pUIManager->AddChatMessage(pEntry->m_Name.c_str(), 0, 4, true);
}

// Checks the typed name against the stored lists before sending. The field is emptied only when
// the request went out, so a refused name can be corrected. Returns the result of the check,
// negative when nothing was sent.
int CGWFriendFrame::AddRefusedByName() {
  const CFriendListCl* pLists = GetOwnFriendList();
  if (pLists == nullptr) return CFriendListCl::kNoActor;
  const std::u16string name = m_NameEdit.CGWTextEditBox::GetText();
  const int nResult = pLists->CheckAdd(CFriendListCl::kRefused, name.c_str());
  if (nResult >= 0) {
    NetSendFriendAdd(CFriendListCl::kRefused, name);
    m_NameEdit.SetEditText(u"");
  } else if (nResult >= CFriendListCl::kInRefused) {
    static constexpr uint32_t kRefusals[] = {2500, 2501, 2502, 2503, 2503};
    // Results from -1 downwards pick the message: -1 gives 2500, -3 gives 2502, -4 and -5 both
    // 2503. Results below kInRefused are not looked up, as the table has no place for them.
    PutSysMsg(kChatSystem, kRefusalColour, kRefusals[-nResult - 1], name.c_str());
  }
  return nResult;
}

// Only sends the request; the row stays until OnFriendOp reports the removal. Returns the row, or
// -1 when nothing was selected, and callers play the sound by that.
int CGWFriendFrame::RemoveSelected() {
  const int nRow = m_List.GetCurSel();
  const CFriendListCl* pLists = GetOwnFriendList();
  const CFriendListBaseCl* pList = pLists != nullptr ? pLists->GetList(m_nPage) : nullptr;
  const CFriendListOneCl* pEntry = pList != nullptr ? pList->At(nRow) : nullptr;
  const char16_t* pszName = m_List.GetCellText(nRow, 0);
  if (pEntry == nullptr || pszName == nullptr) return -1;
  if (m_nPage == CFriendListCl::kFriends)
    NetSendFriendOp2(CFriendListCl::kFriends, pszName, pEntry->m_qwId);
  else
    NetSendFriendOp2(CFriendListCl::kRefused, pszName);
  // Dropping the selection keeps a second click from asking for the same row while the answer is
  // on its way.
  m_List.SetCurSel(-1);
  m_nSelected = -1;
  return nRow;
}

void CGWFriendFrame::RequestStatesIfDue(bool bForce) {
  const CFriendListCl* pLists = GetOwnFriendList();
  if (pLists == nullptr || (!bForce && !StatesAreOld())) return;
  // From here on OnDraw keeps asking, and StatesAreOld spaces the requests by the interval.
  m_byStateRequested = 1;
  SendStateRequest(*pLists);
}

int CGWFriendFrame::OnShowWindow(int cmd, int previousState) {
  if (cmd == GW_SW_NORMAL) {
    FillList(-1);
    // The first opening asks at once; later openings ask only if the last states are old.
    if (m_nPage == CFriendListCl::kFriends) RequestStatesIfDue(m_byStateRequested == 0);
  }
  return CGWLayoutFrame::OnShowWindow(cmd, previousState);
}

int CGWFriendFrame::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  // Runs on each draw, so it never forces a request: the time test alone decides whether one is
  // sent.
  if (m_byStateRequested != 0) RequestStatesIfDue(false);
  return CGWLayoutFrame::OnDraw(ctx, value);
}

// Offers removal on both pages and whispering only for friends, greyed out unless the friend is
// on-line. The choice comes back to OnCommand as kMenuCommand and acts on the list's current
// selection.
void CGWFriendFrame::OpenRowMenu(int nRow) {
  CGWUISystem* ui = GetUISystem();
  CGWMenu menu;
  if (ui == nullptr || !menu.Create(ui)) return;
  if (m_nPage == CFriendListCl::kFriends) {
    const CFriendListCl* pLists = GetOwnFriendList();
    const CFriendListOneCl* pEntry = pLists != nullptr ? pLists->GetList(m_nPage)->At(nRow) : nullptr;
    const bool bOnline = pEntry != nullptr && pEntry->m_dwState == 1;
    menu.AppendItem(bOnline ? 0 : GWMF_DISABLED, kMenuWhisper, GetMsgText(2506).c_str(), 0, 0, nullptr);
  }
  menu.AppendItem(0, kMenuRemove, GetMsgText(2507).c_str(), 0, 0, nullptr);
  POINT at = {0, 0};
  GetCursorPos(&at);
  ui->TrackPopupMenu(ui->CreateContextPopup(), &menu, 5, at.x, at.y, 0, this);
}

void CGWFriendFrame::PlayUISound(int nId) {
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound(nId);
}

// The sounds follow the results: adding and removing are heard only when a request was really
// sent. Codes not handled here go to the base.
int CGWFriendFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && a == kWhisper) {
    // Both the whisper and the add button report kWhisper, so the page decides which one was
    // meant.
    if (m_nPage == CFriendListCl::kFriends)
      WhisperSelected();
    else if (AddRefusedByName() >= 0)
      PlayUISound(0);
  } else if (code == GWBN_CLICKED && a == kRemove) {
    if (RemoveSelected() >= 0) PlayUISound(2);
  } else if (code == kMenuCommand && (a == kMenuWhisper || a == kMenuRemove)) {
    if (a == kMenuWhisper)
      WhisperSelected();
    else if (RemoveSelected() >= 0)
      PlayUISound(2);
  } else if (code == GWHLN_SELECT && sender == &m_List) {
    if (static_cast<int>(a) != m_nSelected) PlayUISound(4);
    m_nSelected = static_cast<int>(a);
  } else if (code == GWHLN_DBLCLK && sender == &m_List) {
    if (m_nPage == CFriendListCl::kFriends) WhisperSelected();
  } else if (code == GWHLN_RCLICK && sender == &m_List) {
    // Opens the menu only for a row that exists, since a click may report an index outside the
    // rows.
    if (static_cast<int>(a) >= 0 && static_cast<int>(a) < m_List.GetRowCount()) OpenRowMenu(static_cast<int>(a));
  } else if (code == GWN_MSGBOX_ANSWER && a == kQuestionBox) {
    // Button 1000 becomes answer 2, 1001 becomes 1, and 1002 or anything else becomes 0.
    const uint32_t dwAnswer = b == 1000 ? 2 : b == 1001 ? 1 : 0;
    // The box has given its answer, so the pointer is dropped and a later CloseQuestion leaves it
    // alone.
    m_pQuestion = nullptr;
    if (CFriendManagerCl* pFriends = FriendManager()) pFriends->Answer(m_qwQuestionId, dwAnswer);
  } else if (code == GWTCN_CLICK && sender == &m_Tab) {
    SelectPage(static_cast<int>(a));
  } else if (code == kTabRefused) {
    return static_cast<int>(0x80000000);
  } else {
    return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
  }
  return GW_RESULT_HANDLED;
}
