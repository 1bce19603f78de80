// Sounds and music the game server plays: a sound effect of a table (210)
// and a music track by number (211).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvSoundPlay(const uint8_t* pMsg, size_t uSize);  // 210
void RecvMusicPlay(const uint8_t* pMsg, size_t uSize);  // 211
