// Cases of the game-server receive callback that give an actor what it
// holds: its items and money (type 107), its look and visible equipment
// (108), and the equipment of a character-information answer (316).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvActorItemList(const uint8_t* pMsg, size_t uSize);  // 107
void RecvActorEquipList(const uint8_t* pMsg, size_t uSize);  // 108
void RecvCharaInfoRes(const uint8_t* pMsg, size_t uSize);    // 316
