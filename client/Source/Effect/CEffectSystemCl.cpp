#include "CEffectSystemCl.h"

#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CSprAnimMap.h"

#include <ZivA_CNImage.h>
#include <win32.h>

#include <new>

namespace {

// The lines of an element's parameters every draw reads: the shared values
// and the first of its class's own (beams read two more, on demand).
constexpr int kParamDrawLines = 9;

// A walk over the running objects that asks for each object's first two
// lines (what the filing and the draws read of it) nAhead entries before
// its turn and, half as far ahead (its lines there by then), for what it
// points to: the filing spends a few instructions an object and needs a
// long reach, a draw pass spends thousands and a short one.
template <class F>
void WalkPrefetching(const std::vector<CEffectObjRef>& objects, size_t nAhead,
                     void (*fnPointees)(const void*), F&& visit) {
  const size_t nCount = objects.size();
  for (size_t i = 0; i < nCount; ++i) {
    if (i + nAhead < nCount && objects[i + nAhead]) {
      const char* pObj = reinterpret_cast<const char*>(objects[i + nAhead].Get());
      __builtin_prefetch(pObj);
      __builtin_prefetch(pObj + 64);
    }
    if (i + nAhead / 2 < nCount && objects[i + nAhead / 2]) fnPointees(objects[i + nAhead / 2].Get());
    if (objects[i]) visit(*objects[i]);
  }
}

// The lines an object's draw reads first (its parameters and position); the
// object itself must be in the cache already.
void PrefetchDrawData(const void* pObj) {
  const auto& obj = *static_cast<const CEffectObj*>(pObj);
  if (const char* pParam = reinterpret_cast<const char*>(obj.m_refParam.Get()); pParam != nullptr) {
    for (int nLine = 0; nLine < kParamDrawLines; ++nLine) __builtin_prefetch(pParam + 64 * nLine);
  }
  if (obj.m_refPos) __builtin_prefetch(obj.m_refPos.Get());
}

// The line of the parameters that filing reads.
void PrefetchPriority(const void* pObj) {
  const auto& obj = *static_cast<const CEffectObj*>(pObj);
  if (obj.m_refParam) __builtin_prefetch(&obj.m_refParam->m_nDrawPriority);
}

template <class H>
void Hold(std::map<H*, uint32_t>* pCache, H* hHandle) {
  if (pCache == nullptr || hHandle == nullptr) return;
  const uint32_t dwNow = timeGetTime();
  const auto [it, bAdded] = pCache->emplace(hHandle, dwNow);
  if (!bAdded) {
    it->second = dwNow;
    return;
  }
  if constexpr (std::is_same_v<H, qvk::CNImage>) {
    ++hHandle->m_nRefCount;
  } else {
    hHandle->AddRef();
  }
}

template <class H>
void Expire(std::map<H*, uint32_t>* pCache, uint32_t dwTime) {
  if (pCache == nullptr) return;
  for (auto it = pCache->begin(); it != pCache->end();) {
    if (it->second >= dwTime) {
      ++it;
      continue;
    }
    H* hHandle = it->first;
    it = pCache->erase(it);
    hHandle->Release();
  }
}

template <class H>
void Empty(std::map<H*, uint32_t>* pCache) {
  if (pCache == nullptr) return;
  std::map<H*, uint32_t> held;
  held.swap(*pCache);
  for (const auto& entry : held) entry.first->Release();
}

}  // namespace

CEffectSystemCl::CEffectSystemCl() = default;

CEffectSystemCl::~CEffectSystemCl() {
  Term();
}

bool CEffectSystemCl::Init(uint8_t bDrawOn, CEffectFactory* pFactory, qvk::CNImageMap* pImageMap,
                           CImageBankMap* pBankMap, qvk::CNPkdFileMap* pPkdMap, EffectElemHook fnStart,
                           EffectElemStepHook fnStep) {
  m_bDrawOn = bDrawOn;
  m_pImageMap = pImageMap;
  m_pBankMap = pBankMap;
  Start(pFactory, fnStart, fnStep);
  m_pSprAnimMap = std::make_unique<CSprAnimMap>();
  m_pSprAnimMap->Init(g_pGameInterface != nullptr ? g_pGameInterface->m_pFileSys : nullptr, pPkdMap, true,
                      nullptr);
  if (bDrawOn == 0) return true;
  m_pLayers.reset(new (std::nothrow) ZSortDrawListPool);
  if (m_pLayers == nullptr || !CreateZSortDrawLists(*m_pLayers, kLayers)) {
    if (m_pLayers != nullptr) ReleaseZSortDrawLists(*m_pLayers);
    m_pLayers.reset();
    return false;
  }
  for (const auto& layer : *m_pLayers) layer->SetPrefetch(PrefetchDrawData);
  m_pHeldImages = std::make_unique<std::map<qvk::CNImage*, uint32_t>>();
  m_pHeldBanks = std::make_unique<std::map<CImageBankHandle*, uint32_t>>();
  return true;
}

void CEffectSystemCl::Term() {
  ClearEffects();
  Clear();
  m_pHeldImages.reset();
  m_pHeldBanks.reset();
  if (m_pLayers != nullptr) ReleaseZSortDrawLists(*m_pLayers);
  m_pLayers.reset();
  m_pSprAnimMap.reset();
  Stop();
}

void CEffectSystemCl::Clear() {
  Empty(m_pHeldImages.get());
  Empty(m_pHeldBanks.get());
}

void CEffectSystemCl::Draw(IDirect3DDevice9* pDevice, const CEffectView* pView) {
  if (pView == nullptr || m_bDrawOn == 0) return;
  m_view = *pView;
  WalkPrefetching(GetRunning(), 2, PrefetchDrawData, [&](CEffectObj& obj) {
    if (IsDrawn(obj)) obj.Draw(pDevice, pView);
  });
}

int32_t CEffectSystemCl::DrawLayerEntry(uintptr_t uDevice, void* pData) {
  auto* pObj = static_cast<CEffectObj*>(pData);
  const CEffectView* pView = pObj->m_pSystem != nullptr ? pObj->m_pSystem->GetDrawView() : nullptr;
  pObj->Draw(reinterpret_cast<IDirect3DDevice9*>(uDevice), pView);
  return 0;
}

ZSortDrawListPool* CEffectSystemCl::DrawSorted(IDirect3DDevice9* /*pDevice*/, const CEffectView* pView) {
  if (m_pLayers == nullptr) return nullptr;
  ClearZSortDrawLists(*m_pLayers);
  if (m_bDrawOn == 0 || pView == nullptr) return m_pLayers.get();
  m_view = *pView;
  WalkPrefetching(GetRunning(), 16, PrefetchPriority, [&](CEffectObj& obj) {
    if (!IsDrawn(obj)) return;
    const int32_t nLayer = obj.GetDrawPriority();
    if (nLayer >= 0 && static_cast<size_t>(nLayer) < m_pLayers->size())
      (*m_pLayers)[static_cast<size_t>(nLayer)]->Add(0.0f, DrawLayerEntry, &obj);
  });
  return m_pLayers.get();
}

void CEffectSystemCl::HoldImage(qvk::CNImage* hImage) {
  Hold(m_pHeldImages.get(), hImage);
}

void CEffectSystemCl::HoldImageBank(CImageBankHandle* hBank) {
  Hold(m_pHeldBanks.get(), hBank);
}

void CEffectSystemCl::ExpireHeld(uint32_t dwTime) {
  Expire(m_pHeldImages.get(), dwTime);
  Expire(m_pHeldBanks.get(), dwTime);
}
