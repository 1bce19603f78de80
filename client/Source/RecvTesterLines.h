// Two lines for testers: the monster information line (258), shown only
// with the debug information switched on, and the consider line (292) with
// the relative level of a character, coloured from white toward red
// (stronger) or blue (weaker).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvEnemyDebugInfo(const uint8_t* pMsg, size_t uSize);  // 258
void RecvConsiderRes(const uint8_t* pMsg, size_t uSize);     // 292

// The consider line's colour for a relative level: full red at 10 levels
// above, full blue at 10 below.
uint32_t ConsiderColor(float fLevels);
