/*
 * Opens sound packs and tells where a member lies within them. OpenPack reads the fixed header to
 * learn the size of the leading part, then reads that part and hands a copy to a CNSePkdInfo, kept
 * under the path as the caller wrote it. FindEntry searches open packs only, so OpenPack must have
 * succeeded with the same path text before.
 */
#include "Dx8_CNSePkdMan.h"

#include "Gam_CNFileHandle.h"
#include "Gam_CNFileSys.h"
#include "Gam_Pkd.h"
#include "Net_LeBytes.h"
#include "ZivA_CNGameInterfaceX.h"

#include <climits>
#include <cstring>
#include <new>

namespace qvk {
namespace {

// Header position of the little-endian byte count of the leading part.
constexpr uint32_t kOfsLeadingSize = 20;

// Reads a range at once; the handle's reference is given back before it returns.
template <class Use>
bool LoadRange(CNFileSys* pFileSys, const std::string& strFull, uint32_t nSize, Use use) {
  CNFileHandle* pHandle = nullptr;
  const int result =
      pFileSys->LoadNow(&pHandle, strFull.c_str(), 0, static_cast<int32_t>(nSize), nullptr, nullptr, 0);
  bool bUsed = false;
  if (result == 0 && pHandle != nullptr && pHandle->GetAddress() != nullptr)
    bUsed = use(pHandle->GetAddress(), pHandle->GetDataSize());
  if (pHandle != nullptr) pHandle->Release();
  return bUsed;
}

}  // namespace

bool CNSePkdMan::OpenPack(const char* pszPath) {
  if (pszPath == nullptr || g_pNGameInterface == nullptr || g_pNGameInterface->m_pFileSys == nullptr ||
      m_Packs.count(pszPath) != 0)
    return false;
  CNFileSys* pFileSys = g_pNGameInterface->m_pFileSys;
  const std::string strFull = pFileSys->GetFullPathString(pszPath);
  uint32_t nLeading = 0;
  const bool bHead = LoadRange(pFileSys, strFull, NPKD_HEAD_SIZE, [&](const uint8_t* p, uint32_t n) {
    if (n < NPKD_HEAD_SIZE || !CNPkdImage(const_cast<uint8_t*>(p), n).IsValidHead()) return false;
    nLeading = NGetLE32(p + kOfsLeadingSize);
    // The upper bound keeps the size positive when LoadRange casts it to int32_t.
    return nLeading >= NPKD_HEAD_SIZE && nLeading <= INT32_MAX;
  });
  if (!bHead) return false;
  auto pInfo = std::make_unique<CNSePkdInfo>();
  const bool bOpen = LoadRange(pFileSys, strFull, nLeading, [&](const uint8_t* p, uint32_t n) {
    // Setup keeps the buffer and changes it in place, while the loaded bytes belong to a handle
    // that LoadRange releases, so a separate copy is needed.
    std::unique_ptr<uint8_t[]> pCopy(new (std::nothrow) uint8_t[n]);
    if (!pCopy) return false;
    std::memcpy(pCopy.get(), p, n);
    return pInfo->Setup(strFull, std::move(pCopy), n, m_strKey.c_str());
  });
  if (!bOpen) return false;
  m_Packs.emplace(pszPath, std::move(pInfo));
  return true;
}

CNSePkdInfo* CNSePkdMan::FindPack(const char* pszPath) {
  if (pszPath == nullptr) return nullptr;
  const auto it = m_Packs.find(pszPath);
  return it == m_Packs.end() ? nullptr : it->second.get();
}

// The outputs are set before any check, so a failed lookup leaves offset 0 and size 0xFFFFFFFF.
bool CNSePkdMan::FindEntry(const char* pszPack, const char* pszMember, uint32_t* pOffset, uint32_t* pSize) {
  *pOffset = 0;
  *pSize = 0xFFFFFFFF;
  if (pszPack == nullptr || pszMember == nullptr) return false;
  const CNSePkdInfo* pInfo = FindPack(pszPack);
  return pInfo != nullptr && pInfo->FindMember(pszMember, pOffset, pSize);
}

}  // namespace qvk
