/*
 * Keeps the battle-status panels as raw pointers in slot order, with m_nCount as both their number
 * and the next free slot. Rebuild fills the list through Add. Panels leave in two ways: Remove
 * lets the window system destroy one later and closes the gap, while DestroyAll destroys and
 * deletes them at once.
 */
#include "CGWBattleStatusList.h"

#include "CActorCl.h"
#include "CGWBattleStatus.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr size_t kNameChars = 32;

}  // namespace

void CGWBattleStatusList::Reset() {
  m_nCount = 0;
  m_Panels.clear();
}

// Adds to whatever the list holds, so the list must be empty beforehand for the own panel to get
// the first slot.
void CGWBattleStatusList::Rebuild(CGWUISystem* pUI) {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return;
  Add(pUI, pOwn->m_qwUid, nullptr);
  const CGameContextCl* pGame = GsGame();
  const CPartyDataCl* pParty = pGame != nullptr && pGame->m_pParty != nullptr ? pGame->m_pParty->OwnParty() : nullptr;
  if (pParty == nullptr) return;
  // Copied: a panel's creation may not change the party, but its list must not move under the walk.
  const std::vector<CPartyMemberCl> members = pParty->m_Members;
  for (const CPartyMemberCl& member : members)
    if (member.m_qwId != pOwn->m_qwUid) Add(pUI, member.m_qwId, &member);
}

// The actor may be missing: the caption then comes from the member record and the kind stays
// kMember. The unique_ptr owns the panel until its window exists, so a failed creation frees it
// and uses up no slot.
bool CGWBattleStatusList::Add(CGWUISystem* pUI, uint64_t qwActorId, const CPartyMemberCl* pMember) {
  auto panel = std::unique_ptr<CGWBattleStatus>(new (std::nothrow) CGWBattleStatus);
  if (panel == nullptr || pUI == nullptr) return false;
  const CActorCl* pActor = GsFindActor(qwActorId);
  std::u16string caption;
  if (pMember != nullptr)
    caption = pMember->m_Name.substr(0, kNameChars);
  else if (pActor != nullptr)
    caption = pActor->GetNameString().substr(0, kNameChars);
  int height = CGWBattleStatus::kHeight;
  if (pActor != nullptr && pActor->m_byOwn != 0) {
    panel->m_dwKind = CGWBattleStatus::kOwn;
  } else if (pActor != nullptr && pActor->IsPartyNpc()) {
    panel->m_dwKind = CGWBattleStatus::kPartyNpc;
    height = CGWBattleStatus::kNpcHeight;
  }
  // The count before the increment is the slot: with two panels present the third goes to x = 42 +
  // 120 * 2 = 282.
  if (!panel->Create(pUI, caption.c_str(), SlotX(m_nCount), 0, CGWBattleStatus::kWidth, height,
                     CGWBattleStatus::kStyle, 0, nullptr, nullptr, 0, 0, 0))
    return false;
  panel->SetStockFaceVariant(1);
  panel->SetActor(qwActorId);
  ++m_nCount;
  m_Panels.push_back(panel.release());
  return true;
}

void CGWBattleStatusList::Remove(CGWBattleStatus* pPanel) {
  const auto it = std::find(m_Panels.begin(), m_Panels.end(), pPanel);
  if (it == m_Panels.end()) return;
  // Once erased, the panel is out of DestroyAll's reach, so it must be set to delete itself before
  // its window is queued for destruction.
  pPanel->DeleteOnDestroy();
  if (CGWUISystem* pUI = pPanel->GetUISystem()) pUI->DestroyWindowLater(pPanel);
  m_Panels.erase(it);
  --m_nCount;
  uint32_t nSlot = 0;
  for (CGWBattleStatus* pLeft : m_Panels) pLeft->SetWindowPos(SlotX(nSlot++), 0, 0, 0, GW_SWP_NOSIZE);
}

void CGWBattleStatusList::DestroyAll() {
  for (CGWBattleStatus* pPanel : m_Panels) {
    if (pPanel->IsCreated()) pPanel->DestroyWindow();
    delete pPanel;
  }
  m_Panels.clear();
  m_nCount = 0;
}

void CGWBattleStatusList::UpdatePositions() {
  for (CGWBattleStatus* pPanel : m_Panels) pPanel->UpdatePosition();
}
