// What a battle in a floor's battle map is made from: the file system and
// graphics it uses and five words of the server's battle record, with a flag.
// The battle-start handling fills it before it creates the battle.
#pragma once

#include <cstdint>

namespace qvk {
class CNDxGraphics;
class CNFileSys;
}  // namespace qvk

struct t_BattleDesc {
  qvk::CNFileSys* pFileSys = nullptr;
  qvk::CNDxGraphics* pGraphics = nullptr;
  uint32_t adwWords[5] = {0, 0, 0xFFFFFFFF, 0, 0};
  bool bFlag = false;
};
