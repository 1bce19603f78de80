/*
 * Waits for the play data, makes one pass over the own character's field objects and ends. Each
 * object is tested on its own, so a missing one does not keep the others from loading.
 */
#include "CTaskPlayInitLoad.h"

#include "CBlinkCounter.h"
#include "CCharaShadow.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CImageMark.h"
#include "CMyCharaDataCl.h"
#include "CSprAnimTable.h"
#include "GameModes.h"
#include "StartupRegistration.h"

void LoadFieldObjects(CMyCharaDataCl& own, const CGameInterfaceCl& services) {
  CImageBankMap* pBanks = services.m_pImageBankMap;
  // Without the target marks the field only misses their animation.
  if (own.m_pMarkAnims != nullptr && own.m_pMarkAnims->Init(services.m_pFileSys, services.m_pPkdFileMap, pBanks))
    RegisterTargetMarkAnims(*own.m_pMarkAnims);
  own.m_adwMarkWords[0] = own.m_adwMarkWords[1] = 0;
  if (own.m_pShadows != nullptr) own.m_pShadows->Load(pBanks);
  if (own.m_pSprTable2 != nullptr) own.m_pSprTable2->Init(services.m_pFileSys, services.m_pPkdFileMap, pBanks);
  if (own.m_pFieldIcons != nullptr) own.m_pFieldIcons->Set(pBanks, CTaskPlayInitLoad::kIconBank, 0, nullptr);
  if (own.m_pTargetMarker != nullptr) own.m_pTargetMarker->Init(pBanks, CTaskPlayInitLoad::kIconBank, 0);
}

void CTaskPlayInitLoad::Exec(const qvk::t_NTaskFrameInfo& info) {
  const CGameContextCl* pContext = GetGameContext();
  // Returning without Kill keeps the task alive, so the test is repeated on the next step.
  if (!IsModeInputStep(info) || pContext == nullptr || !pContext->HasActorManager()) return;
  // Without these there is nothing to load into or from; the task still ends and does not try
  // again.
  if (pContext->m_pMyCharaData != nullptr && g_pGameInterface != nullptr)
    LoadFieldObjects(*pContext->m_pMyCharaData, *g_pGameInterface);
  Kill(KILL_NOW);
}
