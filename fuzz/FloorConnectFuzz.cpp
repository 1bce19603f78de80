// Fuzz target: one input as the floor-connect answer (game-server message
// 52, header included), read into the own character's play-in data and a
// play-time limit.
#include "CMyCharaInfoCl.h"
#include "CPlayTimeLimit.h"
#include "FloorConnectAnswer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMyCharaInfoCl info;
  CPlayTimeLimit limit;
  DecodeFloorConnectAnswer(data, size, info, &limit);
  return 0;
}
