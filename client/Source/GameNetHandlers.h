// The game-server messages the receive context handles itself: the first
// play data, the battle participants, the pending selection, the skit start,
// the restriction notice, the friend messages, the guide's help trigger, the
// window command and the quest result. Each takes the whole message (header
// included) and its size; a message shorter than its fields, or whose record
// run passes its end, is dropped with a log line.
#pragma once

#include <cstddef>
#include <cstdint>

void RecvFirstData(const uint8_t* pMsg, size_t uSize);  // 58
// One participant record 89 of types 157 and 165.
void RecvBattleMembers(const uint8_t* pRecord, size_t uSize, uint32_t dwFloorId, uint64_t qwBattleId);
void RecvPendingSelect(const uint8_t* pMsg, size_t uSize);      // 339
void RecvSkitStart(const uint8_t* pMsg, size_t uSize);          // 423
void RecvRestrictionNotice(const uint8_t* pMsg, size_t uSize);  // 138
void RecvFriendState(const uint8_t* pMsg, size_t uSize);        // 286
void RecvFriendListOp(const uint8_t* pMsg, size_t uSize);       // 283
void RecvHelpTrigger(const uint8_t* pMsg, size_t uSize);        // 312
void RecvWindowCommand(const uint8_t* pMsg, size_t uSize);      // 338
void RecvQuestResult(const uint8_t* pMsg, size_t uSize);        // 282
// The window ids a window command names: group (bits 28 to 31) and mask.
int WindowCommandIds(uint32_t dwGroupMask, uint32_t (&adwIds)[28]);
