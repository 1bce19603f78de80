/*
 * Shows one lottery as an icon with a join and a pass button, and reports clicks to its owner.
 * Init must follow a successful Create, since it fills the icon control made there. Choose sends
 * the request for a button, and SetOwnValue then hides the buttons that no longer apply; only Init
 * shows them again.
 */
#include "CGWLotItemWnd.h"

#include "CGWUISystem.h"
#include "Social/CLotItemCl.h"
#include "Social/CPartyManagerCl.h"

namespace {

constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kItemIconSet = 1;
constexpr uint32_t kSelectedColour = 0x80FF0080;
constexpr uint32_t kChildClicked = 59;

}  // namespace

int CGWLotItemWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  const int h = Metric(kStandardHeightMetric);
  const int y = (kHeight - h) / 2;
  if (!m_Icon.Create(ui, nullptr, 6, 3, 32, 32, 0x8000024, 0x20000, this, this, kIcon, 0, 0) ||
      !m_Join.Create(ui, u"抽選参加", 46, y, 72, h, GWS_CHILD | GWS_VISIBLE, 0, this, this, kJoin, 0, 0) ||
      !m_Pass.Create(ui, u"不参加", 122, y, 72, h, GWS_CHILD | GWS_VISIBLE, 0, this, this, kPass, 0, 0))
    return GW_RESULT_FAIL;
  m_Icon.SetMaxItemCount(1);
  const SIZE cell{38, 38}, item{32, 32};
  m_Icon.SetCellSize(&cell);
  m_Icon.SetItemSize(&item);
  return GW_RESULT_HANDLED;
}

void CGWLotItemWnd::Init(uint32_t dwNumber, const std::u16string& itemName, uint32_t dwIcon) {
  m_dwNumber = dwNumber;
  m_Icon.DeleteAllItems();
  m_Icon.InsertItem(-1, kItemIconSet, dwIcon, 0, itemName.c_str(), 0, dwNumber, 0);
  m_Join.ShowWindow(GW_SW_NORMAL);
  m_Pass.ShowWindow(GW_SW_NORMAL);
  m_nOwnValue = CLotItemCl::kNotChosen;
}

// Any value hides the join button. The pass button goes only with kPassed, matching Choose, which
// still lets a pass follow a join. Number 0 means Init has not given the row a lottery.
void CGWLotItemWnd::SetOwnValue(int32_t nValue) {
  if (m_dwNumber == 0) return;
  m_nOwnValue = nValue;
  m_Join.ShowWindow(GW_SW_HIDE);
  if (nValue == CLotItemCl::kPassed) m_Pass.ShowWindow(GW_SW_HIDE);
}

void CGWLotItemWnd::SetSelected(bool bSelected) {
  m_bySelected = bSelected ? 1 : 0;
  SetBkColor(bSelected ? kSelectedColour : 0);
}

int CGWLotItemWnd::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  if ((buttons & 1) != 0) PostNotify(GetOwner(), kClicked, m_dwNumber, 0, 0, this);
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

void CGWLotItemWnd::Choose(bool bPass) {
  CPartyManagerCl* pParty = GetPartyManager();
  CLotItemCl* pLot = pParty != nullptr ? pParty->GetLotList().Find(m_dwNumber) : nullptr;
  if (pLot == nullptr) return;
  // Joining needs an unanswered lottery, passing only one not yet passed. After a sent join the
  // own value is 0 until SetOwnValue is called again.
  const bool bOpen = bPass ? pLot->m_byPassed == 0 : pLot->m_byAnswered == 0;
  if (bOpen && pParty->SendLotReq(m_dwNumber, bPass, false)) SetOwnValue(bPass ? CLotItemCl::kPassed : 0);
  // Goes out even when no request was sent, so pressing a button still selects the row.
  PostNotify(GetOwner(), kChosen, m_dwNumber, 0, 0, this);
}

int CGWLotItemWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && (a == kJoin || a == kPass)) {
    Choose(a == kPass);
    return GW_RESULT_HANDLED;
  }
  if (code == kChildClicked) PostNotify(GetOwner(), kClicked, m_dwNumber, 0, 0, this);
  return CGWBase::OnCommand(code, a, b, c, sender);
}
