// The own character's item of a key, looked up as the crafting windows do:
// the carried items first, then the equipment.
#pragma once

#include "ItemKey.h"

#include <cstdint>

class CItemRecordCl;

// Null without an own actor or when neither holds the key.
const CItemRecordCl* FindOwnItem(const t_ItemKey& key);

// The own character's money; 0 without an own actor or money.
int32_t OwnMoneyAmount();
