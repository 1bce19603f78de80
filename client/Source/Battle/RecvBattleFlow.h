// Cases of the game-server receive callback that start, feed and end the
// battles: the battle start with its participants (157, answered by 158),
// late joiners (165), escapes (166), battle effects (169) and the battle's
// end (170). Each takes the whole message; a record run with a record too
// short for its fields is dropped whole by the dispatcher's check.
#pragma once

#include <cstddef>
#include <cstdint>

// The least size of the battle records a run may hold (88, 89, 91).
size_t BattleRecordMinSize(uint16_t ushId);

void RecvBattleStart(const uint8_t* pMsg, size_t uSize);   // 157
void RecvBattleJoin(const uint8_t* pMsg, size_t uSize);    // 165
void RecvBattleEscape(const uint8_t* pMsg, size_t uSize);  // 166
void RecvBattleEffect(const uint8_t* pMsg, size_t uSize);  // 169
void RecvBattleEnd(const uint8_t* pMsg, size_t uSize);     // 170
