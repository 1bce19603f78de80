/*
 * Takes a message's value to the battle actor the message names, then has the UI refresh its view
 * of it. TechPageValue sets the tech page value, and any other message type sets the item page
 * value.
 */
#include "BattleBarOwners.h"

#include "Battle/BattleLookup.h"
#include "Battle/CBtlActorCl.h"
#include "Ui/CGWUIManager.h"

#include <Net_LeBytes.h>


namespace {

constexpr size_t kValueSize = 36;

// The battle actor the message names (floor at 12, actor at 16, battle at 24).
CBtlActorCl* NamedBattleActor(const uint8_t* pMsg, size_t uSize) {
  // The 36 bytes also cover the value that ForwardToBattleBar reads at 32, because a shorter
  // message yields no actor.
  if (pMsg == nullptr || uSize < kValueSize) return nullptr;
  return FindBattleActor(qvk::NGetLE32(pMsg + 12), qvk::NGetLE64(pMsg + 24), qvk::NGetLE64(pMsg + 16), true);
}

}  // namespace

void ForwardToBattleBar(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  const bool bState = eMsg == ENetOwnerMsg::TechPageValue;
  CBtlActorCl* pActor = NamedBattleActor(pMsg, uSize);
  if (pActor == nullptr) return;
  const uint32_t dwValue = qvk::NGetLE32(pMsg + 32);
  if (bState) {
    pActor->SetTechPageValue(dwValue);
    if (pManager != nullptr) pManager->RefreshBtlScutFrm();
  } else {
    pActor->SetItemPageValue(dwValue);
    if (pManager != nullptr) pManager->RefreshBtlScutItems();
  }
}
