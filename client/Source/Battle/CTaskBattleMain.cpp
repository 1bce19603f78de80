/*
 * Runs the battle scene's step. Exec sends the command once the opening is over, drives the
 * background fades, works out whether input is blocked, feeds the input and then steps the
 * managers and the sound. When the own battle state says the battle is over, StepEnd runs ahead of
 * the input and can cut the step short. The ending is paced by m_nEndCounter, which counts steps
 * with elapsed time rather than milliseconds.
 */
#include "Battle/CTaskBattleMain.h"

#include "Battle/BattleHud.h"
#include "Battle/BattleLookup.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CMyCharaBattlePart.h"
#include "CCarryRequestCl.h"
#include "CCharaTitleDataCl.h"
#include "CCharaTitleReqCl.h"
#include "CEmotionIconManager.h"
#include "CFaceDataManager.h"
#include "CFloorManagerCl.h"
#include "CFriendManagerCl.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CInvitationList.h"
#include "CItemSrcParamCl.h"
#include "CMacroStateCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CPlayTimeLimit.h"
#include "CSpeechBalloonManager.h"
#include "CSprAnimTable.h"
#include "CStatusDraw.h"
#include "CUIRequestCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSystemCl.h"
#include "GameModes.h"
#include "NetRequestSenders.h"
#include "PlayMainMode.h"
#include "PlayScreenInput.h"
#include "Social/CSearchManagerCl.h"
#include "Ui/CGWUIManager.h"

#include <Gam_CNTaskSys.h>

namespace {

// Compared with the own data's m_dwBattleState. CTaskBattleMainInit::Init stores the same number
// as a plain 2 when the end mark is already set, so the two must stay equal.
constexpr uint32_t kBattleOver = 2;
constexpr int32_t kFixedKind = 6;

// One step of the managers a battle needs, in the battle's order; the floors
// run their battles.
void StepManagers(CGameContextCl& context) {
  // Each pointer is tested by itself, so an absent manager loses only its own update and the rest
  // still run.
  if (context.m_pFloorManager != nullptr) context.m_pFloorManager->UpdateAll();
  if (context.m_pMacroState != nullptr) {
    const CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
    context.m_pMacroState->Update(pSet != nullptr ? pSet->m_pMacros.get() : nullptr);
  }
  if (context.m_pEffectManager != nullptr) context.m_pEffectManager->Update();
  if (context.m_pSpeechBalloons != nullptr) context.m_pSpeechBalloons->Update();
  UpdateBtlResultHud();
  if (context.m_pStatusDraw != nullptr) context.m_pStatusDraw->Update();
  if (context.m_pCarryRequest != nullptr) context.m_pCarryRequest->CheckAskTimeout();
  if (context.m_pTitleRequest != nullptr) context.m_pTitleRequest->CheckGiftTimeout();
  if (context.m_pEmotionIcons != nullptr) context.m_pEmotionIcons->Update();
  if (context.m_pItemSrcParam != nullptr) context.m_pItemSrcParam->Update();
  if (context.m_pCharaTitles != nullptr) context.m_pCharaTitles->Update();
  if (context.m_pSearch != nullptr) context.m_pSearch->Update();
  if (context.m_pFaceData != nullptr) context.m_pFaceData->Update();
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) pPart->m_Chain.Update();
  if (context.m_pMyCharaData != nullptr && context.m_pMyCharaData->m_pMarkAnims != nullptr)
    context.m_pMyCharaData->m_pMarkAnims->Update();
  if (context.m_pFriends != nullptr) context.m_pFriends->OnFrame();
  if (context.m_pPlayTimeLimit != nullptr) context.m_pPlayTimeLimit->Poll();
  if (context.m_pInvitations != nullptr) context.m_pInvitations->Poll();
}

// The effects' system request, taken once a frame, drives the scene
// battle's background colours.
void DriveBackgroundFades(CGameContextCl& context) {
  // With no scene battle this returns before the request is read, so the request is not cleared
  // either.
  CBattleInstanceCl* pBattle = FindSceneBattle();
  if (pBattle == nullptr) return;
  uint32_t words[4] = {};
  CEffectSystem* pEffects = context.m_pEffectSystem;
  const bool bRequest = pEffects != nullptr && pEffects->GetSystemReq(words);
  // Cleared only after the words are copied out, so the same request is not taken again on the
  // next step.
  if (bRequest) pEffects->ClearSystemReq();
  // The fades are driven on every step; null tells them that no new request came.
  pBattle->DriveColourFades(bRequest ? &words : nullptr);
}

}  // namespace

CTaskBattleMain::~CTaskBattleMain() {
  m_EndEffect.Release();
}

void CTaskBattleMain::Init() {
  // -1 means the end has not begun; StepEnd starts the sounds and the effect only while the
  // counter is negative.
  m_nEndCounter = -1;
  m_bCommandSent = false;
}

bool CTaskBattleMain::StepEnd(qvk::CNTaskSys* pTaskSys) {
  CBtlActorCl* pOwn = FindOwnBattleActor();
  // Without an own actor holding a complete result there is nothing to show, so the field is asked
  // for at once, with no jingle, effect or wait.
  if (pOwn == nullptr || pOwn->m_dwResultState != CBtlActorCl::kResultComplete) {
    RequestPlayMainMode(pTaskSys);
    return false;
  }
  // True on the first call only, because the increment below lifts the counter from -1 to 0.
  if (m_nEndCounter < 0) {
    CGameSoundCl* pSound = GetGameSound();
    if (pSound != nullptr) {
      pSound->StopAllBgm();
      pSound->PlayBattleEndJingle();
      pSound->PlayBattleEndVoice(*pOwn);
    }
    const CGameContextCl* pContext = GetGameContext();
    if (pContext != nullptr && pContext->m_pEffectManager != nullptr) {
      // The effect stands at the own actor's x but at y 0, not at the actor's own y.
      CEffectPosParamRef pos(
          new CEffectPosParamFixed(qvk::CNVec3(pOwn->m_fX, 0.0f, 0.0f), qvk::CNVec3(0, 0, 0), kFixedKind));
      // An empty result list picks effect 3000101, otherwise 3000100. The member keeps the
      // reference until the destructor releases it.
      m_EndEffect = pContext->m_pEffectManager->StartEffect(
          pOwn->m_Results.empty() ? kEffectNoReward : kEffectReward, pos, CEffectPosParamRef(), 1, 0);
    }
  }
  ++m_nEndCounter;
  // The equality test shows the result once. As the first call leaves the counter at 0, 120 is
  // reached on the 121st call and 200 on the 201st.
  if (m_nEndCounter == kResultStep) ShowBtlResultHud(OwnBattleResult());
  if (m_nEndCounter >= kLeaveStep) {
    RequestPlayMainMode(pTaskSys);
    return false;
  }
  return true;
}

void CTaskBattleMain::Exec(const qvk::t_NTaskFrameInfo& info) {
  CGameContextCl* pContext = GetGameContext();
  // A frame without elapsed time does nothing here, so the end counter does not move on it.
  if (info.m_uElapsedMs == 0 || pContext == nullptr || pContext->m_pMyCharaData == nullptr) return;
  CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  // Tried again on each step until a battle is found that is past its opening; the flag then stops
  // a second send.
  if (!m_bCommandSent) {
    const CBattleInstanceCl* pBattle = FindSceneBattle();
    if (pBattle != nullptr && !pBattle->IsOpening()) {
      NetSendBattleCommand();
      m_bCommandSent = true;
    }
  }
  if (own.ClampViewOffset() && pContext->m_pUIManager != nullptr) pContext->m_pUIManager->UpdateOwnCharaHud();
  DriveBackgroundFades(*pContext);
  const bool bPending = IsModeRequestPending(info.m_pTaskSys);
  // Open HTML help blocks input just as a pending mode change does, but the managers go on
  // stepping.
  bool bBlocked = bPending || pContext->IsHtmlHelpOpen();
  // While a mode request is pending StepEnd is not called, so the field is not asked for twice.
  if (!bPending && own.m_dwBattleState == kBattleOver) {
    bBlocked = true;
    // Once the field has been asked for, input, managers and sound are all left out of this step.
    if (!StepEnd(info.m_pTaskSys)) return;
  }
  // Stored first with a zero last value, so the blocked and foreground state is already in place
  // while the screen input runs. The second call stores what that input returned.
  SetPlayInputBytes(&own, bBlocked, info.m_bForeground, 0);
  SetPlayInputBytes(&own, bBlocked, info.m_bForeground, RunPlayScreenInput(info, bBlocked));
  if (!bBlocked) ProcessShortcutKeys(true);
  StepManagers(*pContext);
  if (CGameSoundCl* pSound = GetGameSound()) pSound->Update();
}
