/*
 * Shows the party's lotteries and, for the selected one, the result of each player in the party.
 * Lotteries arrive through AddLot and leave through RemoveLot, while ShowParticipants reads the
 * participants afresh from the party manager when the selection changes or Refresh is called.
 * m_Rows mirrors the rows of m_Participants, so both must be emptied and filled together. The two
 * lower buttons send one request for all lotteries and change no row here.
 */
#include "CGWLotItemFrame.h"

#include "CActorCl.h"
#include "CGWUISystem.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"
#include "Social/CLotItemCl.h"
#include "Social/CPartyManagerCl.h"

namespace {

constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kPanelStyle = 0x10000024;
constexpr uint32_t kListStyle = 0x8024;
constexpr uint32_t kDisabledButton = 0x64;

std::u16string ValueText(int32_t nValue) {
  if (nValue == CLotItemCl::kNotChosen) return u"";
  if (nValue == CLotItemCl::kPassed) return u"不参加";
  return FormatWString(u"%d", nValue);
}

int CountOpen() {
  CPartyManagerCl* pParty = GetPartyManager();
  return pParty != nullptr ? pParty->GetLotList().CountOpen() : 0;
}

}  // namespace

int CGWLotItemFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  const int h = Metric(kStandardHeightMetric);
  if (!m_Upper.Create(ui, nullptr, 0, 0, 220, 196, kPanelStyle, 0, this, this, 0, 0, 0) ||
      !m_List.Create(ui, nullptr, 0, 3, 220, 190, kListStyle, 0, this, this, kList, 0, 0) ||
      !m_Lower.Create(ui, nullptr, 0, 201, 220, 96, kPanelStyle, 0, this, this, 0, 0, 0) ||
      !m_Participants.Create(ui, nullptr, 8, 209, 204, 80, kPanelStyle, 0, this, this, kParticipants, 0, 0) ||
      !m_JoinAll.Create(ui, u"全て参加", 20, 305, 84, h, kDisabledButton, 0, this, this, kJoinAll, 0, 0) ||
      !m_PassAll.Create(ui, u"全て不参加", 116, 305, 84, h, kDisabledButton, 0, this, this, kPassAll, 0, 0))
    return GW_RESULT_FAIL;
  // The widths add up to 204, the width given to m_Participants above. The order matters:
  // ShowParticipants writes the result to column 1.
  const struct {
    const char16_t* pszTitle;
    int nWidth;
  } columns[] = {{u"抽選参加者", 120}, {u"抽選結果", 84}};
  for (int i = 0; i < 2; ++i) {
    CGWHeaderColumn column;
    column.m_dwFlags = GWHC_FLAG_TITLE;
    column.m_strTitle = columns[i].pszTitle;
    column.m_nWidth = columns[i].nWidth;
    m_Participants.InsertColumn(i, column);
  }
  return GW_RESULT_HANDLED;
}

void CGWLotItemFrame::EnableAll(bool bEnable) {
  m_JoinAll.EnableWindow(bEnable);
  m_PassAll.EnableWindow(bEnable);
}

void CGWLotItemFrame::SetLotItem() {
  m_List.RemoveAll();
  m_Participants.DeleteAllRows();
  m_Rows.clear();
  EnableAll(false);
}

void CGWLotItemFrame::AddLot(uint32_t dwNumber, const std::u16string& itemName, uint32_t dwIcon,
                             uint64_t qwMember, int32_t nValue) {
  m_List.AddRow(dwNumber, itemName, dwIcon);
  const CActorCl* pOwn = GsOwnActor();
  // Looked up instead of relying on AddRow's answer, so a number that already has a row still gets
  // its own value. kNotChosen is held back because SetOwnValue would hide the join button.
  CGWLotItemWnd* pRow = m_List.Row(dwNumber);
  if (pRow != nullptr && pOwn != nullptr && qwMember == pOwn->m_qwUid && nValue != CLotItemCl::kNotChosen)
    pRow->SetOwnValue(nValue);
  EnableAll(true);
}

void CGWLotItemFrame::RemoveLot(uint32_t dwNumber) {
  m_List.RemoveRow(dwNumber);
  // Asks the party's list, not m_List, so the buttons go off only if no lottery counts as open
  // there at the time of this call.
  if (CountOpen() == 0) EnableAll(false);
}

void CGWLotItemFrame::ShowParticipants(uint32_t dwNumber, uint64_t qwMember, int32_t nValue) {
  if (dwNumber == 0) {
    m_Participants.DeleteAllRows();
    m_Rows.clear();
    return;
  }
  // Comes before the selection check, so the own value reaches its row even when another lottery
  // is selected.
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn != nullptr && qwMember == pOwn->m_qwUid)
    if (CGWLotItemWnd* pRow = m_List.Row(dwNumber)) pRow->SetOwnValue(nValue);
  if (dwNumber != m_List.GetSelected()) return;
  m_Participants.DeleteAllRows();
  m_Rows.clear();
  CPartyManagerCl* pParty = GetPartyManager();
  const CPartyDataCl* pData = pParty != nullptr ? pParty->OwnParty() : nullptr;
  CLotItemCl* pLot = pParty != nullptr ? pParty->GetLotList().Find(dwNumber) : nullptr;
  for (size_t i = 0; pData != nullptr && i < pData->m_Members.size(); ++i) {
    const CPartyMemberCl& member = pData->m_Members[i];
    if (!IsPlayerCharaId(member.m_qwId)) continue;
    // A player without an entry gets kNotChosen, which ValueText turns into a blank cell.
    const t_LotEntry* pEntry = pLot != nullptr ? CLotItemListCl::FindEntry(*pLot, member.m_qwId) : nullptr;
    m_Rows.push_back({member.m_Name, pEntry != nullptr ? pEntry->m_nValue : CLotItemCl::kNotChosen});
    const int nRow = m_Participants.InsertRow(m_Participants.GetRowCount(), member.m_Name.c_str());
    m_Participants.SetCellText(nRow, 1, ValueText(m_Rows.back().m_nValue).c_str());
  }
}

void CGWLotItemFrame::Refresh() {
  // Member 0 skips the own-value step unless the own id is itself 0. With nothing selected the
  // number is 0 and the participants are emptied.
  ShowParticipants(m_List.GetSelected(), 0, CLotItemCl::kNotChosen);
}

int CGWLotItemFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CPartyManagerCl* pParty = GetPartyManager();
  if (code == GWBN_CLICKED && (a == kJoinAll || a == kPassAll) && pParty != nullptr && CountOpen() > 0) {
    const bool bPass = a == kPassAll;
    GetUISystem()->PlayUISound(bPass ? 3 : 4);
    // Number 0 with true as the last argument asks for all lotteries; a single row sends its own
    // number with false.
    pParty->SendLotReq(0, bPass, true);
    return GW_RESULT_HANDLED;
  }
  if (code == CGWLotItemListWnd::kSelectionChanged && sender == &m_List) {
    GetUISystem()->PlayUISound4();
    ShowParticipants(m_List.GetSelected(), 0, 0);
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
