/*
 * Applies server messages about characters' emotes, targets and names, and about the emotes the
 * player may use. Each handler reads fixed offsets, looks up the actor and does nothing more when
 * it is unknown. A target change goes either to the battle's actor or to the field's, never to
 * both.
 */
#include "RecvActorAction.h"

#include "Battle/BattleLookup.h"
#include "Battle/CBtlActorCl.h"

#include "ActorReconcile.h"
#include "CActorAccessorCl_Emote.h"
#include "CActorCl.h"
#include "CGWEmotePaletteFrame.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "Chat/ActorFaceChat.h"
#include "EmoteList.h"
#include "GsRecvCommon.h"
#include "RecordFields.h"

#include <Net_LeBytes.h>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr int32_t kRemovalFrames = 60;
constexpr int16_t kTargetGone = -97;

}  // namespace

void RecvActorAction(const uint8_t* pMsg, size_t /*uSize*/) {
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 12), NGetLE32(pMsg + 20));
  if (pActor == nullptr) return;
  const POINT cell{static_cast<int32_t>(NGetLE32(pMsg + 24)), static_cast<int32_t>(NGetLE32(pMsg + 28))};
  // The actor is put on its cell and direction before the emote starts there.
  PlaceOnCell(*pActor, cell, static_cast<int32_t>(NGetLE32(pMsg + 32)));
  t_EmoteArg emote{static_cast<int32_t>(NGetLE32(pMsg + 40)), NGetLE16(pMsg + 36)};
  pActor->RunAccessor(CActorCl::SLOT_EMOTE, &emote);
  ExpressActorEmote(*pActor, NGetLE32(pMsg + 40));
}

void RecvActorTarget(const uint8_t* pMsg, size_t /*uSize*/) {
  // A battle id other than 0 ends here even when no battle actor is found, so the field actor's
  // target stays untouched.
  if (NGetLE64(pMsg + 24) != 0) {
    if (CBtlActorCl* pActor = FindBattleActor(NGetLE32(pMsg + 20), NGetLE64(pMsg + 24), NGetLE64(pMsg + 12), true))
      pActor->SetTargetUid(NGetLE64(pMsg + 32));
    return;
  }
  const uint32_t dwFloor = NGetLE32(pMsg + 20);
  CActorCl* pActor = GsLookup(NGetLE64(pMsg + 12), dwFloor);
  if (pActor == nullptr) return;
  const uint64_t qwTarget = NGetLE64(pMsg + 32);
  // The cast matters: -97 arrives as 65439, which would never equal the negative constant
  // unsigned.
  if (static_cast<int16_t>(NGetLE16(pMsg + 10)) == kTargetGone) {
    pActor->m_qwTargetUid = 0;
    // The target named in the message is the actor that goes; the one looked up first only loses
    // its target.
    if (CActorCl* pGone = GsLookup(qwTarget, dwFloor)) pGone->StartRemoval(kRemovalFrames, true);
  } else if (pActor->m_qwTargetUid != qwTarget) {
    pActor->m_qwTargetUid = qwTarget;
    // Uid 0 means no target and is not looked up. A target unknown here is still stored, but its
    // party id has nowhere to go.
    CActorCl* pTarget = qwTarget != 0 ? GsLookup(qwTarget, dwFloor) : nullptr;
    if (pTarget != nullptr) pTarget->m_dwPartyId = NGetLE32(pMsg + 40);
  }
  CGameContextCl* pGame = GsGame();
  // Runs for an unchanged target too.
  if (pGame != nullptr && pGame->m_pUIManager != nullptr) pGame->m_pUIManager->CheckOwnCharaChanged(false);
}

void RecvActorName(const uint8_t* pMsg, size_t uSize) {
  if (CActorCl* pActor = GsFindActor(NGetLE64(pMsg + 20))) pActor->SetName(recfield::Text(pMsg, uSize, 28));
}

void RecvEmoteUsable(const uint8_t* pMsg, size_t) {
  if (GsLookup(NGetLE64(pMsg + 16), NGetLE32(pMsg + 24)) == nullptr) return;
  // The old marks go first, so the message replaces the usable emotes instead of adding to them.
  ResetEmoteListMarks();
  const uint32_t dwCount = NGetLE32(pMsg + 28);
  for (uint32_t i = 0; i < dwCount; ++i) MarkEmoteListEntry(NGetLE32(pMsg + 32 + 4 * size_t{i}));
  CGameContextCl* pGame = GsGame();
  CGWBase* pPalette = pGame != nullptr && pGame->m_pUIManager != nullptr
                          ? pGame->m_pUIManager->GetPlayWindow(kWndEmotePalette)
                          : nullptr;
  // The cast gives null for a missing palette as well; the marks are set either way.
  if (auto* pFrame = dynamic_cast<CGWEmotePaletteFrame*>(pPalette)) pFrame->RefreshBalloons();
}
