/*
 * Hands out image banks by name, shared under one key or separate for each unshared open. The map
 * holds plain pointers and no use of its own. A bank's last Release removes it from m_Banks, so a
 * map that goes first detaches the living banks.
 */
#include "CImageBankMap.h"

#include "CImageBankHandle.h"

namespace {

// Running number of unshared keys, for the whole process.
uint32_t g_dwUniqueNo = 0;

}  // namespace

CImageBankMap::~CImageBankMap() {
  m_Banks.ForEach([](CImageBankHandle* bank) { bank->DetachFromMap(); });
}

bool CImageBankMap::Init(qvk::CNFileSys* pFileSys, qvk::CNDxGraphics* pGraphics) {
  m_pFileSys = pFileSys;
  m_pGraphics = pGraphics;
  return true;
}

void CImageBankMap::Open(CImageBankHandle** ppOut, const char* pszName, bool bWholeBank, bool bPalette,
                         bool bImmediate, bool bShared) {
  *ppOut = nullptr;
  if (!pszName || !*pszName) return;
  const auto key =
      TNamedRegistry<CImageBankHandle>::MakeKey(std::string("imgbnkmap:") + pszName, bShared, &g_dwUniqueNo);
  if (CImageBankHandle* found = bShared ? m_Banks.Find(key) : nullptr) {
    found->AddRef();
    *ppOut = found;
    return;
  }
  auto* bank = new CImageBankHandle(this);
  m_Banks.Add(key, bank);
  // Taken before Load, so that after a failure the Release below reaches zero and deletes the
  // bank.
  bank->AddRef();
  if (!bank->Load(m_pGraphics, m_pFileSys, pszName, bWholeBank, bPalette, bImmediate)) {
    bank->Release();
    return;
  }
  *ppOut = bank;
}

void CImageBankMap::PurgeUnused(uint32_t dwTicks) {
  m_Banks.ForEach([dwTicks](CImageBankHandle* bank) { bank->PurgeUnused(dwTicks); });
}
