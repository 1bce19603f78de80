// Fuzz target: one input as the floor-connect answer (game-server message
// 52, header included), read into the own character's play-in data.
#include "CMyCharaInfoCl.h"
#include "FloorConnectAnswer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMyCharaInfoCl info;
  DecodeFloorConnectAnswer(data, size, info);
  return 0;
}
