/*
 * Runs the field step by step: Exec ages the image banks, decides whether a floor change or a
 * battle takes over, reads the input and finally steps the managers. The decisions come together
 * in one blocked flag, which is written into the own data's input bytes. Those bytes have to be
 * set before StepManagers, because the own actor reads them during the floor update there. Init
 * puts windows, music and purge clock into their starting state on each entry.
 */
#include "CTaskPlayMain.h"

#include "Battle/BattleLookup.h"
#include "Battle/BattleMainMode.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCarryRequestCl.h"
#include "CBlinkCounter.h"
#include "CCharaLookCache.h"
#include "CCharaFieldEffectCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectSystemCl.h"
#include "Event/CEventManagerCl.h"
#include "Event/CEventSkitManagerCl.h"
#include "CCharaTitleDataCl.h"
#include "CCharaTitleReqCl.h"
#include "CEmotionIconManager.h"
#include "CFaceDataManager.h"
#include "CFloorManagerCl.h"
#include "CFriendManagerCl.h"
#include "Social/CGuildManagerCl.h"
#include "Social/CPartyManagerCl.h"
#include "Social/CSearchManagerCl.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "CInvitationList.h"
#include "CItemSrcParamCl.h"
#include "CMacroStateCl.h"
#include "CMsgBalloonManager.h"
#include "CMyCharaDataCl.h"
#include "CSprAnimTable.h"
#include "CMyCharaManagerSetCl.h"
#include "CPlaySessionCl.h"
#include "CPlayTimeLimit.h"
#include "CSpeechBalloonManager.h"
#include "CStatusDraw.h"
#include "CUIRequestCl.h"
#include "GameModes.h"
#include "KeyMapperDefs.h"
#include "NetRequestSenders.h"
#include "PlayBattleDecision.h"
#include "PlayInMode.h"
#include "PlayScreenInput.h"
#include "Ui/CGWUIManager.h"

#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNTaskSys.h>

#include <initializer_list>

namespace {

constexpr uint32_t kHeldEffectMs = 600000;

// The zone-change value on which Exec leaves the field for play-in.
constexpr uint32_t kZoneElsewhere = 2;

// The sound listener stands where the own character does.
void FollowOwnActorWithListener(CGameContextCl& context) {
  // Without an own actor the listener stays where it last was.
  const CActorCl* pOwn = context.m_pActorManager != nullptr ? context.m_pActorManager->GetOwnActor() : nullptr;
  if (pOwn != nullptr && context.m_pGameSound != nullptr)
    context.m_pGameSound->SetListenerPos(pOwn->m_fWorldX, pOwn->m_fWorldY);
}

// One step of every manager of the play data that exists, in the field's
// order.
void StepManagers(CGameContextCl& context) {
  // The floors go first, so that the listener placed next gets the own actor's position of this
  // step and not of the one before.
  if (context.m_pFloorManager != nullptr) context.m_pFloorManager->UpdateAll();
  FollowOwnActorWithListener(context);
  if (context.m_pMacroState != nullptr) {
    const CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
    // Without a manager set the macro state is still updated, with null for the macros.
    context.m_pMacroState->Update(pSet != nullptr ? pSet->m_pMacros.get() : nullptr);
  }
  if (context.m_pEffectManager != nullptr) context.m_pEffectManager->Update();
  if (context.m_pSpeechBalloons != nullptr) context.m_pSpeechBalloons->Update();
  if (context.m_pMsgBalloons != nullptr) context.m_pMsgBalloons->Update();
  if (context.m_pStatusDraw != nullptr) context.m_pStatusDraw->Update();
  if (context.m_pEmotionIcons != nullptr) context.m_pEmotionIcons->Update();
  if (context.m_pParty != nullptr) context.m_pParty->Update();
  if (context.m_pCarryRequest != nullptr) context.m_pCarryRequest->CheckAskTimeout();
  if (context.m_pTitleRequest != nullptr) context.m_pTitleRequest->CheckGiftTimeout();
  if (context.m_pEventManager != nullptr) context.m_pEventManager->Update();
  if (context.m_pCharaFieldEffect != nullptr) context.m_pCharaFieldEffect->Update();
  if (context.m_pLookCache != nullptr) context.m_pLookCache->Update();
  if (context.m_pFaceData != nullptr) context.m_pFaceData->Update();
  if (CMyCharaDataCl* pOwnData = context.m_pMyCharaData) {
    if (pOwnData->m_pMarkAnims != nullptr) pOwnData->m_pMarkAnims->Update();
    if (pOwnData->m_pTargetMarker != nullptr) pOwnData->m_pTargetMarker->Step();
  }
  if (context.m_pItemSrcParam != nullptr) context.m_pItemSrcParam->Update();
  if (context.m_pCharaTitles != nullptr) context.m_pCharaTitles->Update();
  if (context.m_pSearch != nullptr) context.m_pSearch->Update();
  if (context.m_pGuild != nullptr) context.m_pGuild->Update();
  if (context.m_pFriends != nullptr) context.m_pFriends->OnFrame();
  if (context.m_pSkitManager != nullptr) context.m_pSkitManager->Update();
  if (context.m_pPlayTimeLimit != nullptr) context.m_pPlayTimeLimit->Poll();
  if (context.m_pGameSound != nullptr) context.m_pGameSound->Update();
  if (context.m_pInvitations != nullptr) context.m_pInvitations->Poll();
  // Images and banks of effects that have not come back for ten minutes go.
  const uint32_t dwNow = timeGetTime();
  // While the tick count is at or below 600,000 the subtraction would wrap to a huge limit or give
  // 0, so nothing expires yet. At 700,000 the limit passed on is 100,000.
  if (context.m_pEffectSystem != nullptr && dwNow > kHeldEffectMs)
    context.m_pEffectSystem->ExpireHeld(dwNow - kHeldEffectMs);
}

// The play screen as the field has it, whether entered first or back from
// a battle, which hid, held or took away what it did not need.
void TurnWindowsToField(CGWUIManager& ui) {
  ui.ShowMiniMap(true);
  ui.UpdatePartyWindows();
  ui.EnablePartyButtons(true);
  ui.SetTargetFrameLocked(true);
  ui.SetChatWindowsLocked(true);
  ui.SetSystemMenuLocked(true);
  ui.ShowStatusInfo(true);
  ui.EnableOptionPages(true);
  ui.ClearBattleStatus();
  ui.ApplyToggleSettings(true);
  ui.RefreshMiniMap();
}

}  // namespace

void CTaskPlayMain::Init() {
  if (CGameSoundCl* pSound = GetGameSound()) pSound->PlayFieldBgm();
  if (const CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pUIManager != nullptr)
    TurnWindowsToField(*pContext->m_pUIManager);
  NetSendPlayState();
  // Zero stands for a wait not yet begun, so the first purge check after entry only notes the
  // time.
  m_dwPurgeClock = 0;
}

void CTaskPlayMain::Term() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pCharaFieldEffect != nullptr) pContext->m_pCharaFieldEffect->Clear();
}

void CTaskPlayMain::PurgeImageBanks(uint32_t dwNow) {
  // Both cases restart the wait without purging, which also keeps the subtraction below from
  // wrapping. With the clock at 1,000, a call at 300,999 does nothing and one at 301,000 purges.
  if (m_dwPurgeClock == 0 || m_dwPurgeClock > dwNow) {
    m_dwPurgeClock = dwNow;
    return;
  }
  if (dwNow - m_dwPurgeClock < kPurgeWaitMs) return;
  // Restarted before the bank map is tested, so a missing map also waits the full time before the
  // next try.
  m_dwPurgeClock = dwNow;
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pImageBankMap != nullptr)
    g_pGameInterface->m_pImageBankMap->PurgeUnused(qvk::NGetGameFps() * kPurgeSeconds);
}

// Turns the decision into an answer for Exec, where true means that the input is blocked in this
// step. Only an Open decision goes on to start the battle.
bool CTaskPlayMain::StepBattleDecision(CGameContextCl& context, CMyCharaDataCl& own) {
  if (context.m_pPlaySession == nullptr) return false;
  CPlaySessionCl& session = *context.m_pPlaySession;
  const CActorCl* pOwnActor = context.m_pActorManager != nullptr ? context.m_pActorManager->GetOwnActor() : nullptr;
  const EPlayBattleStep eStep = DecidePlayBattle(own, session, pOwnActor, timeGetTime());
  // Wait blocks the input; what is neither Open nor Wait leaves the field free.
  if (eStep != EPlayBattleStep::Open) return eStep == EPlayBattleStep::Wait;
  // A battle whose instance was never made, or a mode the controller
  // refuses, fails to start and the field walks on.
  const uint32_t dwFloorId = pOwnActor != nullptr ? pOwnActor->m_dwFloorId : session.m_dwFloorId;
  // The lookup goes by the next-battle id, so it has to come before StartNextBattle; a failure
  // here leaves nothing to undo.
  if (FindBattleInstance(dwFloorId, session.m_qwNextBattleId, false) == nullptr) {
    FailBattleStart(own, session, "the battle is not on the floor");
    return false;
  }
  // The battle is started in the session before the scene is requested, so a refused request has
  // to be taken back below.
  session.StartNextBattle();
  if (!RequestBattleMainMode(context.m_pTaskSys)) {
    // The battle id is needed for the drop and for the copy back, so both come before ClearBattle.
    // Putting it back as the next battle gives FailBattleStart the session in the same shape as
    // when the instance was not found.
    DropBattle(dwFloorId, session.m_qwBattleId);
    session.m_qwNextBattleId = session.m_qwBattleId;
    session.ClearBattle();
    FailBattleStart(own, session, "the battle scene cannot be entered");
  }
  return true;
}

void CTaskPlayMain::Exec(const qvk::t_NTaskFrameInfo& info) {
  CGameContextCl* pContext = GetGameContext();
  // A step without elapsed time changes nothing, not even the purge clock.
  if (info.m_uElapsedMs == 0 || pContext == nullptr) return;
  PurgeImageBanks(timeGetTime());
  CMyCharaDataCl* pOwn = pContext->m_pMyCharaData;
  if (pOwn != nullptr) pOwn->ClampViewOffset();
  // Read once, ahead of the code below that may itself request a mode, so both uses see the state
  // at the start of the step.
  const bool bPending = IsModeRequestPending(info.m_pTaskSys);
  bool bBlocked = bPending || pContext->IsHtmlHelpOpen() || (pOwn != nullptr && pOwn->IsMoviePlaying());
  // With a request already pending neither decision is taken again; otherwise each step until the
  // switch could ask for another mode.
  if (!bPending && pOwn != nullptr) {
    if (pOwn->m_dwZoneChange == kZoneElsewhere) {
      // Leaves the whole step: no input is read and the managers stand still.
      RequestPlayInMode(info.m_pTaskSys);
      return;
    }
    if (StepBattleDecision(*pContext, *pOwn)) bBlocked = true;
  }
  // What the own actor's input reads in this step's floor update.
  SetPlayInputBytes(pOwn, bBlocked, info.m_bForeground, 0);
  // The bytes were just written with nothing taken, and that is what they hold while the screen's
  // input runs. Its result is an argument here, so the input is finished before the bytes are
  // written again with what the windows took.
  SetPlayInputBytes(pOwn, bBlocked, info.m_bForeground, RunPlayScreenInput(info, bBlocked));
  if (!bBlocked) ProcessShortcutKeys(false);
  // Runs while blocked too, so the floors and effects go on behind an open help page or a movie.
  StepManagers(*pContext);
}
