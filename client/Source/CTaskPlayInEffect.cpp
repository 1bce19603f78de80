/*
 * Opens the image bank of the loading picture into the shared mode data and looks up the picture's
 * index, which the draw task reads from there.
 */
#include "CTaskPlayInEffect.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "CTaskModeDataPlayIn.h"

#include <Gam_CNFileSys.h>

void CTaskPlayInEffect::Init() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || !pContext->HasActorManager() || g_pGameInterface == nullptr) return;
  CImageBankMap* pBanks = g_pGameInterface->m_pImageBankMap;
  qvk::CNFileSys* pFileSys = g_pGameInterface->m_pFileSys;
  // A bank already in the mode data is kept, so neither the pointer nor the index is overwritten.
  if (pBanks == nullptr || pFileSys == nullptr || m_pData->m_pLoadingBank != nullptr) return;
  pBanks->Open(&m_pData->m_pLoadingBank, pFileSys->GetFullPathString(kBank).c_str(), false, false, true,
               true);
  if (m_pData->m_pLoadingBank != nullptr)
    m_pData->m_nLoadingImage = m_pData->m_pLoadingBank->FindImage(kImage);
}
