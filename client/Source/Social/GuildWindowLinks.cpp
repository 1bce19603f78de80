#include "GuildWindowLinks.h"

void GuildWindowsAnswered(uint32_t, uint32_t) {}
void GuildMenuAnswered(uint32_t, uint32_t, bool) {}
void RefreshGuildWindows() {}
