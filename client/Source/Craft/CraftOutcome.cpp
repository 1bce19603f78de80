/*
 * Shows how a synthesis ended: a system message and an effect on the own actor, and, by a separate
 * call, the information window of the item made.
 */
#include "Craft/CraftOutcome.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "Craft/OwnItemLookup.h"
#include "GsRecvCommon.h"
#include "SysMsgOutput.h"
#include "Ui/CGWUIManager.h"

namespace {

constexpr int kChatSystem = 14;
constexpr uint32_t kOutcomeColour = 4;
constexpr uint32_t kSuccessEffect = 1502300, kFailureEffect = 1502500;

}  // namespace

CraftOutcome ShowCraftOutcome(uint32_t dwOutcome, const char16_t* const (&outcomes)[5]) {
  const bool known = dwOutcome >= 1 && dwOutcome <= 5;
  if (known) PutSysMsgF(kChatSystem, kOutcomeColour, outcomes[dwOutcome - 1]);
  CActorCl* own = GsOwnActor();
  // The missing actor is tested first, so an unknown code without an actor gives kNoActor.
  if (own == nullptr) return CraftOutcome::kNoActor;
  if (!known) return CraftOutcome::kUnknown;
  // Code 1 plays the success effect; codes 2 to 5 share the failure effect.
  own->StartEffect(0, dwOutcome == 1 ? kSuccessEffect : kFailureEffect, true, 1, 0, qvk::CNVec3(0.0f, 0.0f, 0.0f),
                   qvk::CNVec3(1.0f, 1.0f, 1.0f), 0);
  return CraftOutcome::kStarted;
}

void ShowCraftedItemInfo(const t_ItemKey& key) {
  if (key.IsZero()) return;
  const CItemRecordCl* item = FindOwnItem(key);
  CGameContextCl* game = GsGame();
  if (item != nullptr && game != nullptr && game->m_pUIManager != nullptr)
    game->m_pUIManager->ShowItemInfo(item, 2, 0, 4);
}
