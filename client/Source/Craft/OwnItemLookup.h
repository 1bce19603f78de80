// The own character's item of a key, looked up as the crafting windows do:
// the carried items first, then the equipment.
#pragma once

#include "ItemKey.h"

class CItemRecordCl;

// Null without an own actor or when neither holds the key.
const CItemRecordCl* FindOwnItem(const t_ItemKey& key);
