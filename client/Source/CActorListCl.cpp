/*
 * Keeps the actors of one floor by uid, steps and animates them each update, and answers draw,
 * pick and target queries through a quad tree. The list does not own its actors: Create hands each
 * to the manager first, and clearing the list only unlinks them. Init has to come before Create
 * and BuildQuadTree, which need the manager, the map and the tree it sets. Many queries are made
 * relative to the own actor, which the manager supplies, and give nothing without one.
 */
#include "CActorListCl.h"

#include "ActorCreate.h"
#include "CActorCl.h"
#include "CActorExtParamCl.h"
#include "CActorManagerCl.h"
#include "CCharaFieldEffectWorkCl.h"
#include "CFieldMapData.h"
#include "CNpcDisasterObjParamCl.h"
#include "t_ActorCreateInfo.h"
#include "t_FieldView.h"

#include <algorithm>
#include <cmath>

CActorListCl::~CActorListCl() {
  Clear();
}

bool CActorListCl::Init(uint32_t dwFloorId, CFieldMapData* pMap, CActorManagerCl* pManager) {
  m_pQuadTree = std::make_unique<CActorQuadTree>();
  m_dwFloorId = dwFloorId;
  m_pMap = pMap;
  m_pManager = pManager;
  return true;
}

bool CActorListCl::BuildQuadTree() {
  if (m_pQuadTree == nullptr || m_pMap == nullptr) return false;
  return m_pQuadTree->Build(
      {0.0f, 0.0f},
      {static_cast<float>(m_pMap->GetPixelWidth()), static_cast<float>(m_pMap->GetPixelHeight())},
      kQuadMargin);
}

CActorCl* CActorListCl::Create(const t_ActorCreateInfo& info) {
  if (m_pManager == nullptr) return nullptr;
  auto pActor = std::make_unique<CActorCl>();
  if (!pActor->Init(this, info)) {
    // Release is called before the pointer goes out of scope and deletes the actor, here and when
    // the manager refuses it.
    pActor->Release();
    return nullptr;
  }
  if (!m_pManager->Add(pActor.get())) {
    pActor->Release();
    return nullptr;
  }
  Add(pActor.get());
  // The unique pointer lets go here, so from now on the actor's life is in other hands than this
  // function's.
  return pActor.release();
}

// An actor whose uid is already listed does not replace the first; the result is then false.
bool CActorListCl::Add(CActorCl* pActor) {
  return pActor != nullptr && m_Actors.emplace(pActor->m_qwUid, pActor).second;
}

void CActorListCl::Remove(CActorCl* pActor) {
  if (pActor == nullptr) return;
  auto it = m_Actors.find(pActor->m_qwUid);
  // The pointer is compared as well, so that another actor listed under the same uid is not taken
  // out by mistake.
  if (it == m_Actors.end() || it->second != pActor) return;
  m_Actors.erase(it);
  pActor->LeaveList();
}

void CActorListCl::UnlinkAll() {
  // LeaveList runs while the map is being walked, so it must not add or erase entries.
  for (auto& [qwUid, pActor] : m_Actors) pActor->LeaveList();
  m_Actors.clear();
}

void CActorListCl::Clear() {
  UnlinkAll();
  m_pManager = nullptr;
  m_pMap = nullptr;
  m_pQuadTree.reset();
}

CActorCl* CActorListCl::GetOwnActor() const {
  return m_pManager != nullptr ? m_pManager->GetOwnActor() : nullptr;
}

CActorCl* CActorListCl::Find(uint64_t qwUid) const {
  auto it = m_Actors.find(qwUid);
  return it != m_Actors.end() ? it->second : nullptr;
}

void CActorListCl::Update(bool bOwnInput) {
  CActorCl* pOwn = GetOwnActor();
  if (pOwn != nullptr && bOwnInput) pOwn->RunAccessor(CActorCl::SLOT_INPUT, nullptr);
  const uint32_t dwNow = timeGetTime();
  for (auto it = m_Actors.begin(); it != m_Actors.end();) {
    CActorCl* pActor = it->second;
    // Moved on before the actor is handled, since RemoveActorCl may take its entry out of the map
    // and make the iterator to it invalid.
    ++it;
    if (it != m_Actors.end()) it->second->FetchStepFields();  // stepping this one pushes it out
    // 0 means the actor stays. A count of 3 falls to 2 and then 1 in two updates, in which the
    // actor still moves, and the third update removes it.
    if (pActor->m_nRemoveCount == 1) {
      RemoveActorCl(pActor->m_qwUid, pActor, 0);
      continue;
    }
    if (pActor->m_nRemoveCount > 1) --pActor->m_nRemoveCount;
    if (pOwn != nullptr && pActor != pOwn && pActor->m_nRemoveCount == 0 &&
        (pActor->m_dwServerFlags & 4u) == 0)
      UpdateDistanceFade(*pActor, *pOwn, dwNow);
    pActor->RunAccessor(CActorCl::SLOT_MOVE, nullptr);
    pActor->PumpEffects();
    pActor->StepFootprints();
    if (CCharaFieldEffectWorkCl* pWork = pActor->GetFieldEffectWork()) pWork->Update();
  }
  // Pass 1 is finished for all actors before pass 0 starts. A carried actor can thus take its
  // carrier's time, as AnimateLook does, after the carrier has been stepped, whatever their order
  // in the map.
  for (uint8_t byPass : {uint8_t{1}, uint8_t{0}}) {
    for (auto it = m_Actors.begin(); it != m_Actors.end(); ++it) {
      if (const auto next = std::next(it); next != m_Actors.end())
        next->second->FetchAccessor(CActorCl::SLOT_ANIMATION);
      it->second->RunAccessor(CActorCl::SLOT_ANIMATION, &byPass);
    }
  }
}

void CActorListCl::UpdateDistanceFade(CActorCl& actor, const CActorCl& own, uint32_t dwNow) {
  const float dx = std::fabs(actor.m_fWorldX - own.m_fWorldX),
              dy = std::fabs(actor.m_fWorldY - own.m_fWorldY);
  // The unsigned difference stays right when the millisecond clock wraps: now 5 and heard
  // 0xFFFFFFFB give 10.
  const int32_t nSilent = static_cast<int32_t>(dwNow - actor.GetHeardTime(3));
  float fStep = 0.0f;
  // Far off, more than 10 seconds of silence start a fade of 1/60 per step; nearer, a standing
  // actor needs more than 30 seconds and fades at 1/30. An actor 1700 away across and silent for
  // 11 seconds therefore fades, while one 500 away does not.
  if (dx > 1600.0f || dy > 1200.0f) {
    if (actor.m_fFadeTarget > 0.0f && nSilent > 10000) fStep = 1.0f / 60.0f;
  } else if ((actor.m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN) == 0 && !actor.IsMoving() &&
             nSilent > 30000) {
    fStep = 1.0f / 30.0f;
  }
  if (fStep == 0.0f) return;
  actor.SetFade(actor.m_fFade, 0.0f, fStep);
  // This flag also keeps LoadLookIfWanted from building a look, RestartFadeIn from showing the
  // actor again, and the nearer case above from starting twice.
  actor.m_dwDispFlags |= CActorCl::DISP_DISTANCE_HIDDEN;
  actor.m_byDistanceHidden = 1;
  CloseActorMenuCl(actor.m_qwUid);
}

void CActorListCl::StopAllEffects(bool bFinish) {
  for (auto& [qwUid, pActor] : m_Actors) {
    pActor->StopEffects(2);
    pActor->ClearEffectHolders(bFinish);
  }
}

void CActorListCl::RestartFadeIn() {
  for (auto& [qwUid, pActor] : m_Actors) {
    if ((pActor->m_dwDispFlags & CActorCl::DISP_DISTANCE_HIDDEN) != 0) continue;
    // Only actors that are visible and not fading out, their fade being no higher than its target,
    // start again from 0.
    if (pActor->m_fFade > 0.0f && pActor->m_fFade <= pActor->m_fFadeTarget && pActor->m_fFadeTarget > 0.0f)
      pActor->SetFade(0.0f, 1.0f, 1.0f / 120.0f);
  }
}

void CActorListCl::RemoveDisasterObjectsExcept(uint32_t dwWord) {
  // Gathered first and removed afterwards, because removal changes the map this loop walks.
  std::vector<CActorCl*> gone;
  for (auto& [qwUid, pActor] : m_Actors) {
    if (pActor->m_dwKind != CActorCl::KIND_NPC) continue;
    const auto* pExt = CActorExtParamCl::As<CNpcDisasterObjParamCl>(pActor->GetExtParam());
    if (pExt != nullptr && pExt->m_dwDisasterWord != dwWord) gone.push_back(pActor);
  }
  for (CActorCl* pActor : gone) RemoveActorCl(pActor->m_qwUid, pActor, 0);
}

namespace {

// The first 32 units of both names are equal but for the case of 'A'-'Z'.
bool SameName(const std::u16string& a, const std::u16string& b) {
  return _wcsicmp(a.substr(0, 32).c_str(), b.substr(0, 32).c_str()) == 0;
}

}  // namespace

CActorCl* CActorListCl::FindByName(const std::u16string& name, bool bRestricted) const {
  const CActorCl* pOwn = GetOwnActor();
  if (name.empty() || pOwn == nullptr) return nullptr;
  for (auto& [qwUid, pActor] : m_Actors) {
    if (!SameName(pActor->GetNameString(), name)) continue;
    // A match with server flag 8 ends the search with null unless the own actor has bit 4 of
    // m_dwFlagD; later actors are not tried.
    if (bRestricted && (pActor->m_dwServerFlags & 8u) != 0 && (pOwn->m_dwFlagD & 4u) == 0) return nullptr;
    return pActor;
  }
  return nullptr;
}

// Drawing, picking and targeting.

bool CActorListCl::DrawsBefore(const CActorCl* a, const CActorCl* b) {
  if (a->m_fWorldY != b->m_fWorldY) return a->m_fWorldY < b->m_fWorldY;
  const int32_t nRoleA = a->GetCarryRole(), nRoleB = b->GetCarryRole();
  // Two ordinary actors at the same height count as equal, so the stable sort leaves them in the
  // order they came in.
  if (nRoleA == 0 && a->m_nMotion != 14 && a->m_nMotion != 15) return false;
  if (nRoleB == 0 && b->m_nMotion != 14 && b->m_nMotion != 15) return false;
  const auto carrier = [](const CActorCl* p, int32_t nRole) { return nRole == 1 || p->m_nMotion == 14; };
  const auto carried = [](const CActorCl* p, int32_t nRole) { return nRole == 2 || p->m_nMotion == 15; };
  const int32_t d = a->GetDir();
  // For a pair at the same height, directions 3 to 5 draw the carrier first, so the carried one
  // lies on top; the other directions reverse this. The direction is read from the first argument,
  // so both calls agree when the pair faces one way.
  if (carrier(a, nRoleA) && carried(b, nRoleB)) return d >= 3 && d <= 5;
  if (carrier(b, nRoleB) && carried(a, nRoleA)) return d <= 2 || d >= 6;
  return false;
}

void CActorListCl::CollectDrawList(std::vector<CActorCl*>& out, const qvk::CNVec2& point,
                                   const qvk::CNVec2& rcMin, const qvk::CNVec2& rcMax) {
  const CActorCl* pOwn = GetOwnActor();
  if (pOwn == nullptr || m_pQuadTree == nullptr) return;
  out.clear();
  m_pQuadTree->QueryRect(CActorQuadTree::MASK_SET0 | CActorQuadTree::MASK_SET1 | CActorQuadTree::MASK_SQUARE,
                         point, rcMin, rcMax, out);
  out.erase(
      std::remove_if(out.begin(), out.end(),
                     [](const CActorCl* p) { return (p->m_dwDispFlags & CActorCl::DISP_NOT_DRAWN) != 0; }),
      out.end());
  std::vector<CActorCl*> owns, targets;
  for (auto it = out.begin(); it != out.end();) {
    if ((*it)->m_byOwn != 0)
      owns.push_back(*it);
    else if ((*it)->m_qwUid == pOwn->m_qwTargetUid)
      targets.push_back(*it);
    else {
      ++it;
      continue;
    }
    it = out.erase(it);
  }
  // Targets and then the own actor go to the end before the stable sort, so that among equals they
  // are drawn last and appear on top.
  out.insert(out.end(), targets.begin(), targets.end());
  out.insert(out.end(), owns.begin(), owns.end());
  std::stable_sort(out.begin(), out.end(), DrawsBefore);
  std::vector<CActorCl*> gates;
  for (auto it = out.begin(); it != out.end();) {
    if ((*it)->IsGate()) {
      gates.push_back(*it);
      it = out.erase(it);
    } else {
      ++it;
    }
  }
  // Gates are put in front of the sorted rest and so drawn beneath everyone, whatever their height
  // on the map.
  for (CActorCl* pGate : gates) out.insert(out.begin(), pGate);
}

// Fills the list with the actors under the point, nearest first, except that the own actor's
// present target is put in front. Candidates come from a square reaching 64 units each way.
bool CActorListCl::PickAt(std::vector<CActorCl*>& out, const qvk::CNVec2& point, const t_FieldView& view,
                          bool bNoTargetCheck, bool bExcludeOwn, bool bPlayersOnly) {
  CActorCl* pOwn = GetOwnActor();
  if (pOwn == nullptr || m_pQuadTree == nullptr) return false;
  m_pQuadTree->QueryRectNearest(
      CActorQuadTree::MASK_SET0 | CActorQuadTree::MASK_SET1 | CActorQuadTree::MASK_SQUARE, point,
      {point.x - 64.0f, point.y - 64.0f}, {point.x + 64.0f, point.y + 64.0f}, m_WorkRanked, 0);
  const qvk::CNVec2 screenPoint{view.ScreenX(point.x), view.ScreenY(point.y)};
  out.clear();
  for (const auto& [pActor, fDistance] : m_WorkRanked) {
    if (bPlayersOnly && pActor->m_dwKind != CActorCl::KIND_PC) continue;
    if ((pActor->m_dwDispFlags & CActorCl::DISP_NOT_DRAWN) != 0) continue;
    if (bExcludeOwn && pActor == pOwn) continue;
    // Without the target check only server flag 0x20 rules an actor out; with it IsTargetableBy
    // decides.
    if (bNoTargetCheck ? (pActor->m_dwServerFlags & 0x20u) != 0 : !pActor->IsTargetableBy(pOwn, true))
      continue;
    // Server flag 2 selects the hit shape, tested in world coordinates. The others are tested by
    // their sprite in screen coordinates, so an actor without a sprite is never hit.
    const bool bHit = (pActor->m_dwServerFlags & 2u) != 0
                          ? pActor->GetHitShape().Contains(point.x, point.y, 0.0f)
                          : pActor->SpriteHitsScreenPoint(view, screenPoint);
    if (!bHit) continue;
    if (pActor->m_qwUid == pOwn->m_qwTargetUid)
      out.insert(out.begin(), pActor);
    else
      out.push_back(pActor);
  }
  return !out.empty();
}

// Cycles through the targetable actors in view by distance from the own actor. It returns
// qwCurrent when nobody else is in view, and 0 when none of those in view can be targeted.
uint64_t CActorListCl::NextTargetInView(uint64_t qwCurrent, bool bBackwards, float fViewWidth,
                                        float fViewHeight) {
  CActorCl* pOwn = GetOwnActor();
  if (pOwn == nullptr || m_pQuadTree == nullptr) return 0;
  const float hw = fViewWidth / 2.0f, hh = fViewHeight / 2.0f;
  qvk::CNVec2 rcMin{pOwn->m_fWorldX - hw, pOwn->m_fWorldY - hh},
      rcMax{pOwn->m_fWorldX + hw, pOwn->m_fWorldY + hh};
  if (m_pMap != nullptr) {
    // Slides the view back inside the map without changing its size. On a map 2000 wide, a view
    // from 1500 to 2300 becomes 1200 to 2000. The lower edge is settled last, so a view larger
    // than the map starts at 0.
    const auto shift = [](float& lo, float& hi, float size) {
      if (hi > size) {
        lo -= hi - size;
        hi = size;
      }
      if (lo < 0.0f) {
        hi -= lo;
        lo = 0.0f;
      }
    };
    shift(rcMin.x, rcMax.x, static_cast<float>(m_pMap->GetPixelWidth()));
    shift(rcMin.y, rcMax.y, static_cast<float>(m_pMap->GetPixelHeight()));
  }
  m_pQuadTree->QueryRectNearest(CActorQuadTree::MASK_SET0 | CActorQuadTree::MASK_SET1, pOwn->GetWorldPos(),
                                rcMin, rcMax, m_WorkRanked, 0);
  // The own actor is in every view; cycling runs through the others.
  m_WorkRanked.erase(std::remove_if(m_WorkRanked.begin(), m_WorkRanked.end(),
                                    [pOwn](const auto& entry) { return entry.first == pOwn; }),
                     m_WorkRanked.end());
  if (m_WorkRanked.empty()) return qwCurrent;
  // Reversed before the current target is looked up, so one forward loop serves both directions.
  if (bBackwards) std::reverse(m_WorkRanked.begin(), m_WorkRanked.end());
  const size_t n = m_WorkRanked.size();
  size_t uStart = 0;
  if (qwCurrent != 0) {
    for (size_t i = 0; i < n; ++i)
      if (m_WorkRanked[i].first->m_qwUid == qwCurrent) uStart = i + 1;
  }
  for (size_t k = 0; k < n; ++k) {
    CActorCl* pActor = m_WorkRanked[(uStart + k) % n].first;
    if (pActor->IsTargetableBy(pOwn, true)) return pActor->m_qwUid;
  }
  return 0;
}

std::u16string CActorListCl::GetEmptyName(const CActorCl* /*pActor*/) {
  return {};
}
