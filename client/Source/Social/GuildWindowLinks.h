// The circle windows as the circle manager reaches them through the UI
// manager; a window that does not exist is skipped.
#pragma once

#include <cstdint>

class CGuildDataCl;

// After an answer about the circle (383, 387): the menu frame and the card
// window.
void GuildWindowsAnswered(uint32_t dwId, uint32_t dwResult);
// After a dissolve answer: the menu frame, hidden when bHide.
void GuildMenuAnswered(uint32_t dwId, uint32_t dwResult, bool bHide);
// Once a frame: the menu frame, and the card window while shown.
void RefreshGuildWindows();
// When a window opens: asks for the equipped card's circle unless it is
// dissolved or its data is younger than dwMs.
void RequestOwnCircleIfOlder(uint32_t dwMs);
// The data is missing or was decoded more than dwMs ago.
bool IsGuildDataOlder(const CGuildDataCl* pData, uint32_t dwMs);
