/*
 * Owns the actors of a battle in a map ordered by uid and gives out plain pointers to them. m_pOwn
 * points into that map and is cleared when its actor leaves. Update first rebuilds the sprites'
 * hit regions, which Pick and the actors' hit tests read, then runs the own actor's input and
 * after it the moves. An actor marked as removed is destroyed there instead of being moved, so
 * pointers from Find or CopyActors should not be kept across an Update.
 */
#include "Battle/CBtlActorManagerCl.h"

#include "Battle/BattleWindows.h"
#include "Battle/CBattleAction.h"
#include "Battle/CBattleActionCl.h"
#include "Battle/CBtlActorAccessorCl.h"
#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCharaSprAnim.h"
#include "CGameContextCl.h"
#include "Ui/CGWBtlEnemyListFrame.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr size_t kNameCompare = 32;

// Cuts to 32 UTF-16 units before folding, so names that differ later than that compare equal.
std::u16string Folded(const std::u16string& name) {
  std::u16string out = name.substr(0, kNameCompare);
  for (char16_t& c : out) c = static_cast<char16_t>(std::towlower(c));
  return out;
}

}  // namespace

CBtlActorManagerCl::CBtlActorManagerCl() = default;

CBtlActorManagerCl::~CBtlActorManagerCl() {
  Clear();
}

// The actor enters the map after Init has succeeded, so Find does not know its uid during Init,
// and a failed Init leaves the map untouched.
CBtlActorCl* CBtlActorManagerCl::Create(const t_BtlActorCreateInfo& info) {
  if (m_Actors.count(info.qwUid) != 0) return nullptr;
  auto pActor = std::make_unique<CBtlActorCl>();
  if (!pActor->Init(this, info)) return nullptr;
  CBtlActorCl* pRaw = pActor.get();
  m_Actors.emplace(info.qwUid, std::move(pActor));
  if (pRaw->m_bOwn) m_pOwn = pRaw;
  return pRaw;
}

// The pointer must still be alive, as its uid is read. An actor this map does not hold under that
// uid is ignored.
void CBtlActorManagerCl::Remove(CBtlActorCl* pActor) {
  if (pActor == nullptr) return;
  auto it = m_Actors.find(pActor->m_qwUid);
  if (it == m_Actors.end() || it->second.get() != pActor) return;
  if (CGWBtlEnemyListFrame* pList = FindBtlEnemyList()) pList->RemoveEnemy(pActor->m_qwUid);
  // Held until the function returns, so the actor is destroyed when the map and m_pOwn no longer
  // lead to it.
  std::unique_ptr<CBtlActorCl> pGone = std::move(it->second);
  m_Actors.erase(it);
  if (m_pOwn == pActor) m_pOwn = nullptr;
}

void CBtlActorManagerCl::Clear() {
  // Terminated one by one: an actor's end may still look its fellows up.
  while (!m_Actors.empty()) {
    std::unique_ptr<CBtlActorCl> pGone = std::move(m_Actors.begin()->second);
    m_Actors.erase(m_Actors.begin());
    if (m_pOwn == pGone.get()) m_pOwn = nullptr;
  }
  m_pOwn = nullptr;
}

void CBtlActorManagerCl::Update() {
  for (auto& [qwUid, pActor] : m_Actors)
    if (pActor->m_pSprite != nullptr) pActor->m_pSprite->RebuildHits(pActor->m_fX, pActor->m_fY);
  if (m_pOwn != nullptr)
    if (CBtlActorAccessorCl* pInput = m_pOwn->GetAccessor(CBtlActorCl::kSlotInput)) pInput->Update(m_pOwn, 0);
  // Works from a copy of the uids because Remove erases from the map, which would break a running
  // iterator. Each uid is looked up again, and one that has gone meanwhile is skipped.
  std::vector<uint64_t> uids;
  for (const auto& [qwUid, pActor] : m_Actors) uids.push_back(qwUid);
  for (const uint64_t qwUid : uids) {
    CBtlActorCl* pActor = Find(qwUid);
    if (pActor == nullptr) continue;
    if (pActor->m_bRemoved)
      Remove(pActor);
    else if (CBtlActorAccessorCl* pMove = pActor->GetAccessor(CBtlActorCl::kSlotMove))
      pMove->Update(pActor, 0);
  }
}

void CBtlActorManagerCl::EndBattle() {
  m_dwEnded = 1;
  const CGameContextCl* pContext = GetGameContext();
  for (const auto& [qwUid, pActor] : m_Actors) {
    if (!pActor->IsPlayerLike() || pActor->IsDown() || pActor->m_bInactive) continue;
    CActorCl* pField = pActor->m_pFieldActor;
    // The linked field actor is preferred; the lookup by uid is the fallback, and without either
    // the actor is passed over.
    if (pField == nullptr && pContext != nullptr && pContext->m_pActorManager != nullptr)
      pField = pContext->m_pActorManager->Find(qwUid);
    if (pField != nullptr) pField->m_byStandUp = 1;
  }
}

CBtlActorCl* CBtlActorManagerCl::Find(uint64_t qwUid) const {
  auto it = m_Actors.find(qwUid);
  return it != m_Actors.end() ? it->second.get() : nullptr;
}

CBtlActorCl* CBtlActorManagerCl::FindByName(const std::u16string& name) const {
  if (name.empty()) return nullptr;
  const std::u16string wanted = Folded(name);
  // Walks in uid order, so the lowest uid wins when several names match.
  for (const auto& [qwUid, pActor] : m_Actors)
    if (Folded(pActor->m_Name) == wanted) return pActor.get();
  return nullptr;
}

bool CBtlActorManagerCl::Pick(std::vector<CBtlActorCl*>& out, const qvk::CNVec2& point, bool bExcludeOwn) const {
  out.clear();
  if (m_pOwn == nullptr) return false;
  for (const auto& [qwUid, pActor] : m_Actors) {
    if (pActor->m_pSprite == nullptr || (bExcludeOwn && pActor.get() == m_pOwn)) continue;
    if (!pActor->m_pSprite->GetHits().HitTest(~0u, point.x, point.y)) continue;
    // The own actor's target goes to the front; the other hits follow in uid order.
    if (qwUid == m_pOwn->m_qwTarget)
      out.insert(out.begin(), pActor.get());
    else
      out.push_back(pActor.get());
  }
  return !out.empty();
}

// Steps through the standing actors from left to right as a ring. A lone candidate is returned
// even if it is already the current one.
uint64_t CBtlActorManagerCl::NextTarget(uint64_t qwCurrent, bool bForward) const {
  std::vector<const CBtlActorCl*> candidates;
  for (const auto& [qwUid, pActor] : m_Actors)
    if (pActor.get() != m_pOwn && !pActor->IsDown()) candidates.push_back(pActor.get());
  if (candidates.empty()) return 0;
  // Stable: equal x keeps the uid order of the map.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const CBtlActorCl* a, const CBtlActorCl* b) { return a->m_fX < b->m_fX; });
  if (candidates.size() == 1) return candidates.front()->m_qwUid;
  auto it = std::find_if(candidates.begin(), candidates.end(),
                         [qwCurrent](const CBtlActorCl* p) { return p->m_qwUid == qwCurrent; });
  if (it != candidates.end()) {
    const size_t n = candidates.size();
    const size_t i = static_cast<size_t>(it - candidates.begin());
    // With three candidates, forward from index 2 gives 3 % 3 = 0, and back from 0 gives (0 + 3 -
    // 1) % 3 = 2. Adding n first keeps the unsigned index from wrapping below 0.
    return candidates[bForward ? (i + 1) % n : (i + n - 1) % n]->m_qwUid;
  }
  // The current target is not among the candidates: take the first one at or right of the own
  // actor, or the leftmost if there is none. The direction plays no part here.
  const float fOwnX = m_pOwn != nullptr ? m_pOwn->m_fX : 0.0f;
  auto first = std::find_if(candidates.begin(), candidates.end(),
                            [fOwnX](const CBtlActorCl* p) { return p->m_fX >= fOwnX; });
  return (first != candidates.end() ? *first : candidates.front())->m_qwUid;
}

void CBtlActorManagerCl::CopyActors(std::vector<CBtlActorCl*>& out) const {
  out.clear();
  for (const auto& [qwUid, pActor] : m_Actors) out.push_back(pActor.get());
}
