// The own character's titles, techniques and skill deck as the server
// changes them: an added title (425), the personal title (426), a refused
// title addition (429), a technique update (324), the skill re-learn state
// and list (276, 329) and the skill deck (330); and the titles of any
// character: its title list (430) and title name (431).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvCharaTitleAdd(const uint8_t* pMsg, size_t uSize);     // 425
void RecvCharaTitleSet(const uint8_t* pMsg, size_t uSize);     // 426
void RecvCharaTitleAddRes(const uint8_t* pMsg, size_t uSize);  // 429
void RecvCharaTitleList(const uint8_t* pMsg, size_t uSize);    // 430
void RecvCharaTitleName(const uint8_t* pMsg, size_t uSize);    // 431
void RecvTechUpdate(const uint8_t* pMsg, size_t uSize);        // 324
void RecvSkillRelearnState(const uint8_t* pMsg, size_t uSize); // 276
void RecvSkillRelearnList(const uint8_t* pMsg, size_t uSize);  // 329
void RecvSkillDeck(const uint8_t* pMsg, size_t uSize);         // 330
