/*
 * Builds the floor and the own actor from the data play-in left in m_pInfo, all in one call of
 * Init, and hands over to the first-data task. The floor comes first, since the actor is created
 * in its actor list. Then the actor is filled, the other lists go to their managers, and settings
 * are loaded if this is the first construction. If floor or actor cannot be made, the error is
 * stored and the task ends without a successor.
 */
#include "CTaskPlayMainFloorConstruct.h"

#include "CActionBuffListCl.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CFieldBankList.h"
#include "CFieldMapCl.h"
#include "CFriendListCl.h"
#include "Chat/ChatSetup.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaInfoCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CTaskPlayMainFirstData.h"
#include "Effect/CEffectSystemCl.h"
#include "GsRecvCommon.h"
#include "PlayMainMode.h"
#include "UserDataFiles.h"
#include "Ui/CGWInventoryFrame.h"
#include "Ui/CGWStatusWnd.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CGWWndPosData.h"

#include <Gam_CNBaseGame.h>
#include <Gam_CNGameProperty.h>
#include <Sys_ExLogFile.h>

#include <win32.h>

#include <utility>

namespace {

constexpr uint32_t kBankPurgeSeconds = 900;

// Only logs and stores the error; the caller still has to end the task and return.
void Fail(CGameContextCl& context, uint32_t dwError, const char* pszWhat) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    qvk::NLogPrintf(pLog, "Error, %s (%u)\n", pszWhat, dwError);
  context.SetError(dwError);
}

// What the own actor holds from the floor-connect answer: money, items and
// equipment (taken over), the visible equipment, techniques, buffs and
// titles.
void FillOwnActor(CActorCl& actor, CMyCharaInfoCl& info) {
  // Each part is created before its pointer is tested, so one that could not be made is left out
  // and the rest is still filled.
  actor.CreateMoney();
  if (actor.m_pMoney != nullptr) actor.m_pMoney->m_dwAmount = info.m_dwMoney;
  actor.CreateItemList();
  actor.CreateEquipMap();
  // Items and equipment are swapped, not copied, so m_pInfo no longer holds the received ones
  // afterwards. Techniques and buffs are copied and stay there.
  if (actor.m_pItems != nullptr) actor.m_pItems->Swap(info.m_Items);
  if (actor.m_pEquipment != nullptr) std::swap(*actor.m_pEquipment, info.m_Equipment);
  actor.SetDispEquip(&info.m_DispEquip, info.m_byDispEquipFlag);
  actor.CreateTechList();
  if (actor.m_pTechs != nullptr) actor.m_pTechs->CopyFrom(info.m_Techs);
  actor.CreateTechList2();
  actor.CreateBuffList();
  if (actor.m_pBuffs != nullptr) actor.m_pBuffs->CopyFrom(info.m_Buffs);
  actor.CreateTitleData();
  actor.SetTitleData(info.m_Titles);
}

// A down own actor counts its down time from now on.
void StartDownTime(CMyCharaDataCl& own, const CActorCl& actor) {
  // An actor that is not down, or has no time left, keeps its stored pair unchanged. The test also
  // means that the cast below only sees positive values.
  if (!actor.IsDown() || own.m_pInfo->m_nDownTime <= 0) return;
  // The pair is the starting tick and the length, not an end time.
  own.m_adwDownTime[0] = timeGetTime();
  own.m_adwDownTime[1] = static_cast<uint32_t>(own.m_pInfo->m_nDownTime);
}

// The play-in lists that the own character's part keeps: the shortcuts, the
// skill deck, the recipes, the macros and the friends.
void HandListsToManagers(CMyCharaDataCl& own) {
  CMyCharaManagerSetCl* pSet = own.m_pManagerSet.get();
  // Init has tested m_pInfo, so it is used here without another check.
  const CMyCharaInfoCl& info = *own.m_pInfo;
  if (pSet == nullptr) return;
  if (pSet->m_pShortcuts != nullptr) pSet->m_pShortcuts->OnFloorConstruct(info.m_Shortcuts);
  if (pSet->m_pSkillDeck != nullptr) pSet->m_pSkillDeck->OnFloorConstruct(info.m_SkillDeck);
  if (pSet->m_pRecipes != nullptr) pSet->m_pRecipes->CopyFrom(info.m_Recipes);
  if (pSet->m_pMacros != nullptr) pSet->m_pMacros->OnFloorConstruct(info.m_Macros);
  if (pSet->m_pFriends != nullptr) pSet->m_pFriends->OnFloorConstruct(info.m_Friends);
}

// The player's DrawEffect option switches the effects' drawing.
void ApplyDrawEffectOption(const CGameContextCl& context) {
  if (context.m_pEffectSystem != nullptr && context.m_pPlayerOption != nullptr)
    context.m_pEffectSystem->SetDrawEffect(context.m_pPlayerOption->GetInt(kPlyOptDrawEffect) != 0 ? 1 : 0);
}

void LoadCharacterSettings(CMyCharaDataCl& own) {
  // Has to come before ApplyDrawEffectOption, which reads the player's options.
  LoadPlayerOption(own);
  ApplyViewOffsets();
  if (const CGameContextCl* pContext = GetGameContext()) ApplyDrawEffectOption(*pContext);
  if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUIManager != nullptr) {
    CGWUIManager& ui = *pContext->m_pUIManager;
    ui.SyncFieldView();
    ui.LoadUserSettings();
    if (CGWWndPosData* pPositions = ui.GetWndPosData()) {
      // The path is set before Load, and the positions are loaded before Apply hands them to the
      // windows.
      pPositions->SetPath(MakeUserDataPath(own, "wndpos\\window.psl"));
      pPositions->Load();
      pPositions->Apply();
    }
    // The status window's portrait is built once the own actor stands on its first floor.
    if (CGWStatusWnd* pStatus = ui.GetStatusWnd()) pStatus->UserPage().UpdateFace();
  }
  LoadKeyConfig(own);
  // Clearing the flag keeps later floors from coming here again, so settings changed during play
  // are not replaced by the files.
  own.m_pInfo->m_bFirstConstruct = false;
  // The job decides which of the two slots sharing a place the equipment shows.
  if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUIManager != nullptr)
    if (CGWInventoryFrame* pInventory = pContext->m_pUIManager->GetInventoryFrm())
      pInventory->Equipment().Panel().ApplyCharaType();
}

}  // namespace

void CTaskPlayMainFloorConstruct::Init() {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || !pContext->HasActorManager() || pContext->m_pFloorManager == nullptr) return;
  CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  if (own.m_pInfo == nullptr) return;
  t_FloorDesc& desc = own.m_pInfo->m_FloorDesc;
  // The stored description lacks the client's own services; they are filled in before CreateFloor,
  // which gets nothing but this structure.
  desc.pFileSys = g_pGameInterface->m_pFileSys;
  desc.pGraphics = g_pGameInterface->m_pGraphics;
  desc.pSharedFileMap = g_pGameInterface->m_pSharedFileMap;
  desc.pImageBankMap = g_pGameInterface->m_pImageBankMap;
  desc.pActorManager = pContext->m_pActorManager;
  CFloorCl* pFloor = pContext->m_pFloorManager->CreateFloor(desc);
  if (pFloor == nullptr) {
    Fail(*pContext, 20, "floor not built");
    Kill(KILL_NOW);
    return;
  }
  // A floor without an actor list ends in the same error as a failed creation.
  CActorCl* pActor =
      pFloor->m_pActorList != nullptr ? pFloor->m_pActorList->Create(own.m_pInfo->m_OwnActor) : nullptr;
  if (pActor == nullptr) {
    Fail(*pContext, 21, "own actor not made");
    Kill(KILL_NOW);
    return;
  }
  FillOwnActor(*pActor, *own.m_pInfo);
  HandListsToManagers(own);
  PrepareChatForFloor(*pContext, own);
  StartDownTime(own, *pActor);
  if (own.m_pInfo->m_bFirstConstruct) LoadCharacterSettings(own);
  if (pContext->m_pUIManager != nullptr) pContext->m_pUIManager->OnFloorConstructed();
  // Either of the two low bits is enough: modes 1, 2 and 3 touch the bank, mode 4 does not.
  if ((pContext->m_pFloorManager->GetCacheMode() & 3) != 0 && own.m_pFieldBanks != nullptr)
    own.m_pFieldBanks->Touch(pFloor->m_FieldMap->GetBank());
  // Comes after the touch, so that this floor's bank counts as just used. At 60 frames a second
  // the limit is 54,000 frames.
  if (own.m_pFieldBanks != nullptr) own.m_pFieldBanks->PurgeUnused(qvk::NGetGameFps() * kBankPurgeSeconds);
  // The own actor is asked for again from the list; this inner pActor hides the one created above,
  // and the view is left alone if there is none.
  if (const CActorCl* pActor = pFloor->m_pActorList != nullptr ? pFloor->m_pActorList->GetOwnActor() : nullptr)
    CenterViewOnActor(*pActor);
  // Added before Kill, while m_pData is still plainly valid to read; the lines after Kill use no
  // member of this task.
  AddPlayTask(pContext->m_pTaskSys, CTaskPlayMainFirstData::kTaskId, new CTaskPlayMainFirstData(m_pData));
  Kill(KILL_NOW);
  if (g_pGameInterface->m_pBaseGame != nullptr) g_pGameInterface->m_pBaseGame->ResetFrameClock();
}
