// Names of item kinds, weapon kinds and equipment slots from the message
// table.
#pragma once

#include <cstdint>
#include <string>

// Slot 1 to 16 by its message; any other slot message 1335; empty when the
// message is missing.
std::u16string GetEquipSlotName(int32_t nSlot);
// Kinds 0-15 messages 3000-3015, 16 3040, 17-37 3016-3036, 47 3037, 48 3038,
// any other 3039; empty when the message is missing.
std::u16string GetItemKindName(uint32_t dwKind);
// Kinds 1-19 messages 3041-3059, any other 1307; "???" when the message is
// missing.
std::u16string GetWeaponKindName(int32_t nKind);

// The message of the first of two attack labels by job: jobs 3 and 4 give
// 1967, job 5 1965, any other 1958; the second label is the next message.
uint32_t GetAttackLabelMessage(int32_t nJob);
