/*
 * Carries an effect request from waiting to running: Request queues a copy, Pump moves it through
 * Launch into m_Running, and the run id stored there ties it to the started object. The owner list
 * resolves that id, so without one the holder can neither see an effect end nor finish it. Queued
 * requests start only from Pump.
 */
#include "CEffectHolder.h"

#include "CEffectLinkList.h"
#include "CEffectManagerCl.h"
#include "CEffectPosParamActive.h"
#include "CEffectSystemCl.h"
#include "EffectContext.h"

namespace {

constexpr float kHolderHeight = 48.0f;
constexpr int32_t kHolderDir = 6;

qvk::CNVec3 Sum(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

}  // namespace

void CEffectHolder::Request(const t_EffectReq& req) {
  if (req.m_bUnique != 0 && IsQueued(req.m_uEffectId)) return;
  m_Pending.push_back(req);
}

void CEffectHolder::Pump() {
  // Ended effects go first, so that a waiting request can start in the same call. Without an owner
  // list every request is forgotten here.
  for (auto it = m_Running.begin(); it != m_Running.end();) {
    const CEffectObjRef& ref =
        m_pOwnerList != nullptr ? m_pOwnerList->FindById(it->m_uRunId) : CEffectObjRef();
    const bool bRunning = ref && ref->m_bFinished == 0;
    it = bRunning ? std::next(it) : m_Running.erase(it);
  }
  for (auto it = m_Pending.begin(); it != m_Pending.end();) {
    // A plain request waits while anything runs, even an immediate one: of two plain requests A
    // and B, A starts and B stays, but if A fails to start, B is tried in this same call.
    if (it->m_bImmediate == 0 && !m_Running.empty()) {
      ++it;
      continue;
    }
    t_EffectReq req = *it;
    // Erased before the launch, so a request that fails to start is dropped and not tried again.
    it = m_Pending.erase(it);
    Launch(req);
  }
}

bool CEffectHolder::Launch(t_EffectReq& req) {
  CEffectManagerCl* pManager = GetEffectManager();
  if (pManager == nullptr || pManager->GetSystem() == nullptr) return false;
  CEffectPosParamRef pos;
  CEffectPosParamRef pos2;
  if (req.m_pFollow != nullptr) {
    pos.Reset(new CEffectPosParamActive(req.m_pFollow, nullptr, kHolderDir));
    pos2.Reset(new CEffectPosParamActive(req.m_pFollow, nullptr, kHolderDir));
    pos->SetLink(req.m_refLink);
    const qvk::CNVec3 at = Sum(pos->GetPos(), req.m_vOffset);
    pos->SetPos(at);
    pos2->SetPos(at);
  } else {
    const qvk::CNVec3 at = Sum(req.m_vPos, req.m_vOffset);
    pos.Reset(new CEffectPosParamFixed(at, {}, kHolderDir));
    pos2.Reset(new CEffectPosParamFixed(at, {}, kHolderDir));
    pos->SetLink(req.m_refLink);
  }
  pos->SetHeight(kHolderHeight);
  pos2->SetHeight(kHolderHeight);
  const CEffectCtrlObjRef ctrl = pManager->StartEffect(req.m_uEffectId, pos, pos2, 1, 0);
  if (!ctrl) return false;
  ctrl->m_vScale = req.m_vScale;
  ctrl->m_bAlwaysDraw = req.m_bAlwaysDraw;
  pManager->GetSystem()->AddEffect(ctrl);  // a second place in the running list, as the game has it
  if (m_pOwnerList != nullptr) m_pOwnerList->Add(ctrl, 0, 0, 0);
  // Must be set before the copy goes into m_Running, since Pump and FinishRunning look the effect
  // up by it.
  req.m_uRunId = ctrl->m_uId;
  m_Running.push_back(req);
  return true;
}

void CEffectHolder::FinishRunning(const t_EffectReq& req) {
  if (m_pOwnerList == nullptr) return;
  const CEffectObjRef ref = m_pOwnerList->FindById(req.m_uRunId);
  if (ref) ref->Finish();
}

void CEffectHolder::FinishEffect(uint32_t uEffectId) {
  for (auto it = m_Running.begin(); it != m_Running.end();) {
    if (it->m_uEffectId != uEffectId) {
      ++it;
      continue;
    }
    FinishRunning(*it);
    it = m_Running.erase(it);
  }
  // Waiting requests for the id go too, so none of them starts at a later Pump.
  m_Pending.remove_if([uEffectId](const t_EffectReq& r) { return r.m_uEffectId == uEffectId; });
}

void CEffectHolder::StopAll() {
  for (const t_EffectReq& req : m_Running) FinishRunning(req);
  m_Running.clear();
  m_Pending.clear();
}

bool CEffectHolder::IsQueued(uint32_t uEffectId) const {
  for (const t_EffectReq& r : m_Running)
    if (r.m_uEffectId == uEffectId) return true;
  for (const t_EffectReq& r : m_Pending)
    if (r.m_uEffectId == uEffectId) return true;
  return false;
}
