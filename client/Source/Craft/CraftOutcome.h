// The outcome of a synthesis (messages 368 and 372): its system message and
// the effect on the own character that the synthesis windows share.
#pragma once

#include "ItemKey.h"

#include <cstdint>

enum class CraftOutcome {
  kNoActor,   // no own actor: the message only
  kStarted,   // the success or failure effect plays
  kUnknown,   // a code outside 1-5: nothing shown
};

// outcomes[0..4] are the messages of codes 1 to 5 (chat type 14, colour 4).
CraftOutcome ShowCraftOutcome(uint32_t dwOutcome, const char16_t* const (&outcomes)[5]);

// After a successful synthesis: the information window of the own item of
// the key (carried, then worn); nothing for a zero key or a missing item.
void ShowCraftedItemInfo(const t_ItemKey& key);
