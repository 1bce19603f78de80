// What the chat filter windows change: the play's chat type filter, the
// chat windows and the player options, as the game context holds them.
#pragma once

#include <cstdint>

class CChatTypeFilter;
class CGWChatWndManager;
namespace qvk {
class CNGameProperty;
}

CChatTypeFilter* CurrentChatFilter();
CGWChatWndManager* CurrentChatWndManager();
qvk::CNGameProperty* CurrentPlayerOptions();
// Stores the value for the window and saves the file, then refills the window.
void SetChatFilterHidden(uint32_t dwWindow, uint32_t dwCategory, uint32_t dwValue);
// The player option of the chat window (face-chat options differ per window).
int GetChatWndOption(uint32_t dwWindow, uint32_t dwOption);
void SetChatWndOption(uint32_t dwWindow, uint32_t dwOption, int nValue);
