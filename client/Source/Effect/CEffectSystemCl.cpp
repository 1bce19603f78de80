#include "CEffectSystemCl.h"

#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CSprAnimMap.h"

#include <ZivA_CNImage.h>
#include <win32.h>

#include <new>

namespace {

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
  for (size_t i = 0; i < GetRunning().size(); ++i) {
    const CEffectObjRef& obj = GetRunning()[i];
    if (obj && IsDrawn(*obj)) obj->Draw(pDevice, pView);
  }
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
  for (const CEffectObjRef& obj : GetRunning()) {
    if (!obj || !IsDrawn(*obj)) continue;
    const int32_t nLayer = obj->GetDrawPriority();
    if (nLayer >= 0 && static_cast<size_t>(nLayer) < m_pLayers->size())
      (*m_pLayers)[static_cast<size_t>(nLayer)]->Add(0.0f, DrawLayerEntry, obj.Get());
  }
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
