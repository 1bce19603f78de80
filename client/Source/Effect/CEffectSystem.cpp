#include "CEffectSystem.h"

#include "EffectSoundCueStop.h"

#include <cmath>

namespace {

constexpr size_t kAhead = 4;

}  // namespace

CEffectSystem::~CEffectSystem() {
  ClearEffects();
}

void CEffectSystem::Start(CEffectFactory* pFactory, EffectElemHook fnStart, EffectElemStepHook fnStep) {
  m_pFactory = pFactory;
  m_fnElemStart = fnStart;
  m_fnElemStep = fnStep;
  m_uNextId = 1;
}

uint32_t CEffectSystem::AddEffect(const CEffectObjRef& ref) {
  if (!ref || m_uNextId == 0) return 0;
  const uint32_t uId = m_uNextId;
  m_uNextId = uId + 1 == 0xFFFFFFFFu ? 0 : uId + 1;
  ref->m_uId = uId;
  m_Running.push_back(ref);
  ref->m_uSeed = uId;
  ref->m_nRandCount = 0;
  ref->m_pRand->Seed(uId);
  return uId;
}

bool CEffectSystem::InitOnce(CEffectObj& obj) {
  if (obj.m_bInitialized != 0) return true;
  if (!obj.Init()) return false;
  obj.m_bInitialized = 1;
  if (obj.m_bCatchUp != 0) {
    obj.Update(static_cast<float>(obj.m_nCatchUpFrames));
    obj.m_nFrame += obj.m_nCatchUpFrames;
    obj.m_vecHitBox.Release();
  }
  return true;
}

void CEffectSystem::Update(float fStep) {
  const int32_t n = static_cast<int32_t>(std::trunc(fStep));
  size_t kept = 0;
  // The list grows during the walk (spawned objects are stepped in it too);
  // an object stays in its slot while it runs so that look-ups find it.
  // The walk takes no count of its own: the list's count keeps the object
  // alive, and only ClearEffects, which no step reaches, drops it.
  for (size_t i = 0; i < m_Running.size(); ++i) {
    Prefetch(i);
    CEffectObj* obj = m_Running[i].Get();
    if (obj == nullptr || obj->m_bFinished != 0 || !InitOnce(*obj)) {
      m_Running[i].Release();
      continue;
    }
    obj->Update(fStep);
    obj->m_nFrame += n;
    if (i != kept) m_Running[kept] = std::move(m_Running[i]);
    ++kept;
  }
  m_Running.resize(kept);
}

// The walk waits on each object's first two cache lines (what its step
// reads of the object itself): ask for them a few slots ahead.
void CEffectSystem::Prefetch(size_t i) const {
  if (i + kAhead >= m_Running.size()) return;
  const char* obj = reinterpret_cast<const char*>(m_Running[i + kAhead].Get());
  __builtin_prefetch(obj);
  __builtin_prefetch(obj + 64);
}

const CEffectObjRef& CEffectSystem::FindById(uint32_t uRunId) const {
  for (const CEffectObjRef& ref : m_Running)
    if (ref && ref->m_uId == uRunId) return ref;
  return m_Empty;
}

void CEffectSystem::ClearEffects() {
  std::vector<CEffectObjRef> running;
  running.swap(m_Running);
  for (const CEffectObjRef& ref : running)
    if (ref) StopEffectSoundCues(*ref, false);
}

void CEffectSystem::Stop() {
  ClearEffects();
  Clear();
  m_uNextId = 0;
}

void CEffectSystem::SetCameraReq(int32_t nPriority, const t_EffectCameraReq& req) {
  if (nPriority < m_nCameraPriority) return;
  m_CameraReq.assign(1, req);
  m_nCameraPriority = nPriority;
}

bool CEffectSystem::GetCameraReq(t_EffectCameraReq* pOut) const {
  if (m_CameraReq.empty()) return false;
  *pOut = m_CameraReq.front();
  return true;
}

void CEffectSystem::ClearCameraReq() {
  m_CameraReq.clear();
  m_nCameraPriority = 0;
}

void CEffectSystem::SetSystemReq(int32_t nPriority, const uint32_t (&words)[4]) {
  if (nPriority < m_nSystemPriority) return;
  m_SystemReq.assign(words, words + 4);
  m_nSystemPriority = nPriority;
}

bool CEffectSystem::GetSystemReq(uint32_t (&words)[4]) const {
  if (m_SystemReq.size() != 4) return false;
  for (int i = 0; i < 4; ++i) words[i] = m_SystemReq[i];
  return true;
}

void CEffectSystem::ClearSystemReq() {
  m_SystemReq.clear();
  m_nSystemPriority = 0;
}
