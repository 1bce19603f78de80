/*
 * Lists the members of the own circle and serves five modes over the same list; the mode decides
 * which rows can be ticked and which single button is visible. FillList rebuilds all rows from the
 * guild manager's data, grouped by presence, and stores the member id in each row, so later
 * actions look members up by id and keep no pointers. Except for the whisper, a button goes from
 * OnButton through a confirmation box to one of the Send methods when the answer arrives. Hiding
 * the window closes the box and clears the list, so the ticked ids must be read before that.
 */
#include "CGWGuildFrame.h"

#include "CActorCl.h"
#include "CGWModelessMsgBox.h"
#include "CGWShopFrame.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "FormatWString.h"
#include "MsgText.h"
#include "Social/CGuildManagerCl.h"
#include "Social/GuildTexts.h"
#include "Social/GuildWindowLinks.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kTextColour = 0xFF50463C, kSelectColour = 0xE0E0E040;
constexpr int kRowHeight = 20, kButtonWidth = 72, kMaxHeight = 600;
constexpr uint32_t kBoxType = 0x213;
constexpr uint32_t kStaleMs = 5000;
constexpr uint32_t kChatModeWhisper = 4;
constexpr uint32_t kFirstJobMessage = 1300, kOtherJobMessage = 1307;
constexpr uint32_t kMemberOn = 1, kMemberActive = 2;

struct t_Column {
  const char16_t* pszTitle;
  int nWidth;
};
// The index is the column number: AddRows writes cells 1 to 6 in this order, and cases 2 to 5 in
// SortActive mean rank, name, level and job. Column 0 has no title and gets no text.
constexpr t_Column kColumns[] = {{u"", 20},   {u"No", 32},   {u"権限", 72}, {u"名前", 128},
                                 {u"LV", 32}, {u"職業", 80}, {u"Etc", 48}};
// AddRows indexes this by Rank(), so a new rank needs an entry here. A plain member shows an empty
// cell.
constexpr const char16_t* kRankNames[] = {u"", u"サブリーダー", u"リーダー", u"除名済"};
// Indexed by the group constants, in the order in which FillList adds the groups.
constexpr const char16_t* kGroupNames[] = {u"Active", u"On", u"Off"};
// OnCreate gives caption i the id kWhisper + i, so this order has to follow the button ids.
constexpr const char16_t* kActionCaptions[] = {u"ウィスパー", u"権限", u"交代", u"除名"};

struct t_ModeLook {
  uint32_t dwMode;
  const char16_t* pszCaption;
  uint32_t dwButton;  // 0: none
};
// Each mode names the one button it shows; the plain list has none. A mode missing here gets the
// general caption and no button.
constexpr t_ModeLook kModes[] = {
    {CGWGuildFrame::kModeList, u"サークル(一覧)", 0},
    {CGWGuildFrame::kModeTalk, u"サークル(会話)", CGWGuildFrame::kWhisper},
    {CGWGuildFrame::kModeRights, u"サークル(権限)", CGWGuildFrame::kRights},
    {CGWGuildFrame::kModeExpel, u"サークル(除名)", CGWGuildFrame::kExpel},
    {CGWGuildFrame::kModeLeader, u"サークル(交代)", CGWGuildFrame::kLeader},
};

bool IsLeader(const CGuildMemberCl& m) {
  return m.Rank() == CGuildMemberCl::kRankLeader;
}
bool IsHead(const CGuildMemberCl& m) {
  return IsLeader(m) || m.Rank() == CGuildMemberCl::kRankSubLeader;
}

// Leader first, then sub-leaders, then everyone else alike.
int RankOrder(const CGuildMemberCl& m) {
  return IsLeader(m) ? 0 : m.Rank() == CGuildMemberCl::kRankSubLeader ? 1 : 2;
}

// Jobs 1 to 7 map to messages 1300 to 1306, so job 3 reads 1302; any other number, 0 and negatives
// included, reads 1307.
std::u16string JobText(int32_t nJob) {
  return GetMsgText(nJob >= 1 && nJob <= 7 ? kFirstJobMessage + static_cast<uint32_t>(nJob - 1)
                                           : kOtherJobMessage);
}

void PlaySound(int nId) {
  CGameContextCl* pGame = GetGameContext();
  if (pGame != nullptr && pGame->m_pUIManager != nullptr && pGame->m_pUIManager->GetUISystem() != nullptr)
    pGame->m_pUIManager->GetUISystem()->PlayUISound(nId);
}

}  // namespace

CGWGuildFrame::~CGWGuildFrame() {
  // The box reports its answer to this frame, so it must not outlive it.
  CloseBox();
}

int CGWGuildFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT frame;
  GetWindowRect(&frame);
  // The size at creation becomes the minimum size for GetMinMaxSize.
  m_MinSize = {frame.right - frame.left, frame.bottom - frame.top};
  CGWUISystem* ui = GetUISystem();
  const int b = Metric(kStandardHeightMetric);
  constexpr uint32_t kShown = GWS_CHILD | GWS_VISIBLE;
  if (!m_Count.Create(ui, u"?/?", 0, 0, 80, 20, kShown, GWS_EX_ST_LEFT, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_Count.SetTextColor(kTextColour);
  // Created without the visible style, since all four share one position; UpdateCaption shows the
  // one that belongs to the mode.
  for (uint32_t i = 0; i < 4; ++i)
    if (!m_Buttons[i].Create(ui, kActionCaptions[i], 0, 0, kButtonWidth, b, GWS_CHILD, 0, this, this,
                             kWhisper + i, 0, 0))
      return GW_RESULT_FAIL;
  constexpr uint32_t kBand = 0x10000000 | kShown;
  if (!m_Border.Create(ui, nullptr, 2, 2, 16, 16, kBand, 0, this, this, 0, 0, 0) ||
      !m_HeaderBand.Create(ui, nullptr, 2, 2, 16, 18, kBand, 0, this, this, 0, 0, 0) ||
      !m_List.Create(ui, nullptr, 4, 4, 16, 16, kShown, GWHL_EX_FIXEDCOLUMNS | GWHL_EX_AUTOVSCROLL, this,
                     this, kList, 0, 0))
    return GW_RESULT_FAIL;
  m_List.SetRowLook(kRowHeight, kTextColour, kSelectColour);
  for (int i = 0; i < 7; ++i) {
    CGWHeaderColumn column;
    column.m_dwFlags = GWHC_FLAG_TITLE;
    column.m_nWidth = kColumns[i].nWidth;
    column.m_strTitle = kColumns[i].pszTitle;
    m_List.InsertColumn(i, column);
  }
  m_dwMode = kModeList;
  // Column 1 is the member number, the order FillList makes anyway. Every column has its own
  // direction bit, and all start ascending.
  m_dwSortColumn = 1;
  m_SortAscending.set();
  Layout();
  return GW_RESULT_HANDLED;
}

// Minimum and maximum width are equal, so only the height can be changed, up to kMaxHeight.
int CGWGuildFrame::GetMinMaxSize(RECT* out) {
  *out = {m_MinSize.cx, m_MinSize.cy, m_MinSize.cx, kMaxHeight};
  return GW_RESULT_HANDLED;
}

int CGWGuildFrame::OnResize(int w, int h) {
  const int nResult = CGWLayoutFrame::OnResize(w, h);
  // A resize can come before the children exist. The list is created last, so once it is there, so
  // are the others.
  if (m_List.IsCreated()) Layout();
  return nResult;
}

void CGWGuildFrame::Layout() {
  RECT client;
  GetClientRect(&client);
  const int W = client.right - client.left, H = client.bottom - client.top;
  const int b = Metric(kStandardHeightMetric);
  for (CGWButtonCtrl& button : m_Buttons) button.SetWindowPos(W - 76, H - b - 4, 0, 0, GW_SWP_NOSIZE);
  // L is the list height. Modes with a button leave room for it: with H = 300 and b = 21 the list
  // gets 259 and the button sits at 275, while the plain list gets 272. The count line follows at
  // L + 10 in both cases.
  const int L = m_dwMode != kModeList ? H - b - 20 : H - 28;
  m_Border.SetWindowPos(0, 0, W - 4, L + 4, GW_SWP_NOMOVE);
  m_HeaderBand.SetWindowPos(0, 0, W - 4, 18, GW_SWP_NOMOVE);
  m_List.SetWindowPos(0, 0, W - 8, L, GW_SWP_NOMOVE);
  m_Count.SetWindowPos(4, L + 10, 0, 0, GW_SWP_NOSIZE);
}

void CGWGuildFrame::UpdateCaption() {
  const t_ModeLook* pLook = nullptr;
  for (const t_ModeLook& look : kModes)
    if (look.dwMode == m_dwMode) pLook = &look;
  SetWindowText(pLook != nullptr ? pLook->pszCaption : u"サークル");
  // Relies on the four button ids being consecutive from kWhisper to kExpel.
  for (uint32_t id = kWhisper; id <= kExpel; ++id)
    Button(id).ShowWindow(pLook != nullptr && pLook->dwButton == id ? GW_SW_NORMAL : GW_SW_HIDE);
}

void CGWGuildFrame::SetMode(uint32_t dwMode) {
  if (!IsCreated()) return;
  const bool bVisible = IsWindowVisible(false);
  // A hidden window only takes the new mode here, because ShowWindow below leads to OnShowWindow,
  // which fills the list. A visible one is cleared and refilled at once, since the mode changes
  // which rows can be ticked. The same mode on a visible window just activates it.
  if (!bVisible || dwMode != m_dwMode) {
    m_dwMode = dwMode;
    if (bVisible) ClearList();
    UpdateCaption();
    Layout();
    if (bVisible) FillList();
  }
  ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
}

void CGWGuildFrame::ClearList() {
  m_List.DeleteAllRows();
  // Zero marks that no circle is listed; RefillIfShown and WhisperChecked compare against this id.
  m_dwId = 0;
  m_Count.SetWindowText(u"?/?");
}

// Starts from an empty list every time, so ticks and the selection are lost on each refill.
void CGWGuildFrame::FillList() {
  ClearList();
  const t_OwnCircle circle = FindOwnCircle();
  // Without an own actor, a circle id or loaded data the window stays open with an empty list and
  // "?/?".
  if (circle.pOwn == nullptr || circle.pOwn->m_pEquipment == nullptr || circle.dwId == 0 ||
      circle.pData == nullptr)
    return;
  // A dissolved circle or a lost membership leaves nothing to manage, so the window closes.
  if (circle.pData->m_dwState == CGuildDataCl::kStateDissolved || circle.pSelf == nullptr ||
      circle.pSelf->Rank() == CGuildMemberCl::kRankExpelled) {
    ShowWindow(GW_SW_HIDE);
    return;
  }
  CGuildMemberCl* pSelf = circle.pData->FindMember(circle.pSelf->m_qwId);
  // The actor knows the own level first hand. It is written into the manager's member record, not
  // a copy, so the sort and the level cell both use it.
  pSelf->m_nLevel = circle.pOwn->GetLevel();
  m_dwId = circle.pData->m_dwId;
  m_Count.SetWindowText(
      FormatWString(u"%3d/%d", circle.pData->CountMembers(), static_cast<int>(circle.pData->m_dwLimit))
          .c_str());
  std::vector<const CGuildMemberCl*> groups[3];
  for (const auto& [qwId, pMember] : circle.pData->m_Members) {
    // The own member counts as active whatever its stored state. Expelled members are left out
    // only when their state is 0; a state other than 0, 1 or 2 puts a member in no group.
    if (pMember.get() == pSelf || pMember->m_dwState == kMemberActive)
      groups[kGroupActive].push_back(pMember.get());
    else if (pMember->m_dwState == kMemberOn)
      groups[kGroupOn].push_back(pMember.get());
    else if (pMember->m_dwState == 0 && pMember->Rank() != CGuildMemberCl::kRankExpelled)
      groups[kGroupOff].push_back(pMember.get());
  }
  // Number order is the base for all groups. The sorts in SortActive are stable, so members with
  // equal keys keep it.
  for (auto& group : groups)
    std::stable_sort(group.begin(), group.end(), [](const CGuildMemberCl* a, const CGuildMemberCl* b) {
      return a->m_dwNumber < b->m_dwNumber;
    });
  // Only the active group follows the chosen column; the other two stay in number order.
  SortActive(groups[kGroupActive]);
  for (uint32_t g = kGroupActive; g <= kGroupOff; ++g) AddRows(g, *pSelf, groups[g]);
  m_List.UpdateScrollBar(0);
  m_List.SetCurSel(-1);
}

void CGWGuildFrame::SortActive(std::vector<const CGuildMemberCl*>& members) const {
  using P = const CGuildMemberCl*;
  switch (m_dwSortColumn) {
    case 2:
      std::stable_sort(members.begin(), members.end(),
                       [](P a, P b) { return RankOrder(*a) < RankOrder(*b); });
      break;
    case 3:
      std::stable_sort(members.begin(), members.end(), [](P a, P b) { return a->m_Name < b->m_Name; });
      break;
    case 4:
      std::stable_sort(members.begin(), members.end(), [](P a, P b) { return a->m_nLevel < b->m_nLevel; });
      break;
    case 5:
      std::stable_sort(members.begin(), members.end(), [](P a, P b) { return a->m_nJob < b->m_nJob; });
      break;
    // Column 1 needs no sort, as the members already arrive in number order.
    default:
      break;
  }
  // Reversing also turns equal keys around: No 1 and No 2 at level 10 and No 3 at level 20 come
  // out as 3, 2, 1 when descending.
  if (!m_SortAscending[m_dwSortColumn]) std::reverse(members.begin(), members.end());
}

bool CGWGuildFrame::CanTick(const CGuildMemberCl& self, const CGuildMemberCl& member) const {
  // Compares addresses, so self has to be the record from the same member map as the rows, which
  // is how FillList finds it.
  if (&self == &member) return false;
  switch (m_dwMode) {
    case kModeTalk:
      return true;
    case kModeRights:
      return IsLeader(self);
    case kModeExpel:
      // The leader may tick anyone else, a sub-leader neither the leader nor another sub-leader,
      // and a plain member nobody.
      return IsHead(self) && !IsLeader(member) &&
             (IsLeader(self) || member.Rank() != CGuildMemberCl::kRankSubLeader);
    case kModeLeader:
      // Leadership can pass only to a sub-leader, so other rows get no tick box in this mode.
      return IsLeader(self) && member.Rank() == CGuildMemberCl::kRankSubLeader;
    default:
      return false;
  }
}

void CGWGuildFrame::AddRows(uint32_t dwGroup, const CGuildMemberCl& self,
                            const std::vector<const CGuildMemberCl*>& members) {
  for (const CGuildMemberCl* pMember : members) {
    const int nRow = m_List.InsertCheckRow(m_List.GetRowCount(), false, CanTick(self, *pMember));
    // A failed insert ends this group only; FillList still goes on to the next one.
    if (nRow < 0) return;
    const bool bOnline = dwGroup != kGroupOff;
    m_List.SetCellText(nRow, 1, FormatWString(u"%d", static_cast<int>(pMember->m_dwNumber)).c_str());
    m_List.SetCellText(nRow, 2, kRankNames[pMember->Rank()]);
    m_List.SetCellText(nRow, 3, pMember->m_Name.c_str());
    // Level and job stay blank for the offline group, whatever the record holds.
    m_List.SetCellText(nRow, 4, bOnline ? FormatWString(u"%d", pMember->m_nLevel).c_str() : u"");
    m_List.SetCellText(nRow, 5, bOnline ? JobText(pMember->m_nJob).c_str() : u"");
    m_List.SetCellText(nRow, 6, kGroupNames[dwGroup]);
    // The 64-bit id is stored as low and high half: 0x0000000500000007 becomes 7 and 5. CheckedIds
    // gets it back whole from GetRowData.
    m_List.SetRowData(nRow, static_cast<uint32_t>(pMember->m_qwId),
                      static_cast<uint32_t>(pMember->m_qwId >> 32));
  }
}

void CGWGuildFrame::RefillIfShown(uint32_t dwId) {
  if (m_dwId == dwId) FillList();
}

// Ids come in row order, so front() is the topmost ticked row.
std::vector<uint64_t> CGWGuildFrame::CheckedIds() const {
  std::vector<uint64_t> ids;
  for (int i = 0; i < m_List.GetRowCount(); ++i)
    if (m_List.IsRowChecked(i)) ids.push_back(m_List.GetRowData(i));
  return ids;
}

void CGWGuildFrame::WhisperChecked() {
  const std::vector<uint64_t> ids = CheckedIds();
  // The own circle may have changed since the list was filled. The rows are used only if it is
  // still the listed one, and the member is looked up afresh by id.
  const t_OwnCircle circle = FindOwnCircle();
  if (ids.empty() || circle.pOwn == nullptr || circle.pData == nullptr || circle.pData->m_dwId != m_dwId)
    return;
  const CGuildMemberCl* pMember = circle.pData->FindMember(ids.front());
  if (pMember == nullptr || pMember->m_qwId == circle.pOwn->m_qwUid) return;
  PlaySound(0);
  CGameContextCl* pGame = GetGameContext();
  if (pGame != nullptr && pGame->m_pUIManager != nullptr)
    pGame->m_pUIManager->AddChatMessage(pMember->m_Name.c_str(), 0, kChatModeWhisper, true);
}

void CGWGuildFrame::SendLeaderChange() {
  // The ids are read before hiding, because OnShowWindow clears the list and its ticks with it.
  // SendKick and SendRights keep the same order.
  const std::vector<uint64_t> ids = CheckedIds();
  ShowWindow(GW_SW_HIDE);
  CGuildManagerCl* pGuilds = GetGuildManager();
  if (!ids.empty() && ids.front() != 0 && pGuilds != nullptr) pGuilds->RequestLeader(ids.front(), true);
}

void CGWGuildFrame::SendKick() {
  const std::vector<uint64_t> ids = CheckedIds();
  ShowWindow(GW_SW_HIDE);
  CGuildManagerCl* pGuilds = GetGuildManager();
  if (!ids.empty() && pGuilds != nullptr) pGuilds->RequestKick(ids, true);
}

void CGWGuildFrame::SendRights() {
  std::vector<CGuildManagerCl::t_Rights> entries;
  // Every ticked member is sent with the same value; the window offers no choice of single rights.
  for (uint64_t qwId : CheckedIds()) entries.push_back({qwId, 0xFFFFFFFFu});
  ShowWindow(GW_SW_HIDE);
  CGuildManagerCl* pGuilds = GetGuildManager();
  if (!entries.empty() && pGuilds != nullptr) pGuilds->RequestRights(entries);
}

// The box carries only dwId, which returns in the answer. The members are not stored, so the Send
// methods act on the ticks present when the answer comes.
void CGWGuildFrame::AskConfirm(const char16_t* pszCaption, const char16_t* pszText, uint32_t dwId) {
  auto* pBox = new (std::nothrow) CGWModelessMsgBox;
  if (pBox == nullptr) return;
  if (!pBox->Create(GetUISystem(), dwId, pszCaption, pszText, kBoxType, this, this, 0)) {
    delete pBox;
    return;
  }
  // Kept only for a box that was really created; a failed one is deleted above.
  m_pBox = pBox;
}

void CGWGuildFrame::CloseBox() {
  if (CGWBase::IsCreated(m_pBox)) m_pBox->DestroyWindow();
  m_pBox = nullptr;
}

void CGWGuildFrame::OnButton(uint32_t dwId) {
  const t_OwnCircle circle = FindOwnCircle();
  // Used below without a null check, because OnCommand calls this only while a guild manager
  // exists.
  CGuildManagerCl* pGuilds = GetGuildManager();
  if (circle.pOwn == nullptr || circle.pCard == nullptr || circle.pData == nullptr) return;
  if (circle.pSelf == nullptr) {
    PutGuildMsg(guildtext::kNotMember);
    return;
  }
  // Handled before the idle test, since a whisper only prepares a chat message and sends no circle
  // request. The ticks are cleared even if no whisper came about.
  if (dwId == kWhisper) {
    if (m_List.GetCheckedCount() > 0) WhisperChecked();
    m_List.ClearAllChecks();
    return;
  }
  // While the manager is busy with another request the click is dropped without a message.
  if (!pGuilds->IsIdle()) return;
  const bool bLeader = IsLeader(*circle.pSelf);
  const int nTicked = m_List.GetCheckedCount();
  if (dwId == kRights) {
    // The right is checked before the ticks, so a member without it gets the message even with
    // nothing ticked. With the right but no tick, nothing happens.
    if (!bLeader)
      PutGuildMsg(guildtext::kRightsLeaderOnly);
    else if (nTicked > 0)
      AskConfirm(u"確認(権限)", u"権限を切り替えますか？", kRightsBox);
  } else if (dwId == kLeader) {
    if (!bLeader)
      PutGuildMsg(guildtext::kLeaderOnly);
    else if (nTicked > 0)
      AskConfirm(u"確認(交代)", u"リーダを交代しますか？", kLeaderBox);
  } else if (dwId == kExpel) {
    if (!IsHead(*circle.pSelf))
      PutGuildMsg(guildtext::kKickNoRight);
    else if (nTicked > 0)
      AskConfirm(u"確認(除名)", FormatWString(u"%d名除名しますか？", nTicked).c_str(), kExpelBox);
  }
}

void CGWGuildFrame::OnHeaderClick(uint32_t dwColumn) {
  // A second click on the same column turns its direction; a new column starts ascending again,
  // even if it was descending when last used. Clicking LV twice thus gives ascending, then
  // descending.
  if (dwColumn == m_dwSortColumn)
    m_SortAscending.flip(dwColumn);
  else
    m_SortAscending.set(dwColumn);
  m_dwSortColumn = dwColumn;
  PlaySound(4);
  FillList();
}

void CGWGuildFrame::OnRowClick(int nRow) {
  // Rows that CanTick refused have no tick box and ignore the click.
  if (!m_List.IsRowCheckShown(nRow)) return;
  // Whisper and leader change take one member, so ticking a row clears the others, and clicking
  // the ticked row clears it. Rights and expulsion toggle each row separately.
  if (m_dwMode == kModeTalk || m_dwMode == kModeLeader) {
    PlaySound(4);
    const bool bWasTicked = m_List.IsRowChecked(nRow);
    m_List.ClearAllChecks();
    if (!bWasTicked) m_List.SetRowCheck(nRow, true);
  } else if (m_dwMode == kModeRights || m_dwMode == kModeExpel) {
    PlaySound(4);
    m_List.SetRowCheck(nRow, !m_List.IsRowChecked(nRow));
  }
}

int CGWGuildFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CGameContextCl* pGame = GetGameContext();
  const CGWShopFrame* pShop =
      pGame != nullptr && pGame->m_pUIManager != nullptr ? pGame->m_pUIManager->GetShopFrm() : nullptr;
  // The buttons do nothing while the shop window is visible.
  if (code == GWBN_CLICKED && a >= kWhisper && a <= kExpel && GetGuildManager() != nullptr &&
      !(pShop != nullptr && pShop->IsWindowVisible(false)))
    OnButton(static_cast<uint32_t>(a));
  // The tick column 0 and the presence column 6 cannot be sorted.
  if (code == GWHLN_HEADERCLICK && sender == &m_List && a >= 1 && a <= 5)
    OnHeaderClick(static_cast<uint32_t>(a));
  if (code == GWHLN_CELLCLICK && sender == &m_List && static_cast<int>(a) >= 0 && c == 0)
    OnRowClick(static_cast<int>(a));
  if (code == GWN_MSGBOX_ANSWER) {
    // Cleared before the answer is handled: the Send methods hide the window, and OnShowWindow
    // would otherwise have CloseBox destroy the box during its own notification.
    m_pBox = nullptr;
    if (b == 1 && a == kLeaderBox) SendLeaderChange();
    if (b == 1 && a == kRightsBox) SendRights();
    if (b == 1 && a == kExpelBox) SendKick();
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWGuildFrame::OnShowWindow(int cmd, int previousState) {
  // The list is filled at once from the data at hand, and newer data is requested only if that is
  // older than five seconds.
  if (cmd != GW_SW_HIDE && previousState == 0) {
    FillList();
    RequestOwnCircleIfOlder(kStaleMs);
  } else if (cmd == GW_SW_HIDE) {
    CloseBox();
    ClearList();
  }
  return CGWLayoutFrame::OnShowWindow(cmd, previousState);
}
