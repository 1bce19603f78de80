// What a floor is built from: the services it uses and the floor record of
// the server's floor-connect answer (ids, flags, disaster, music volume, the
// file names of its map, image info, tile bank and music, and its name).
#pragma once

#include <cstdint>
#include <string>

namespace qvk {
class CNDxGraphics;
class CNFileSys;
class CNSharedFileMap;
}  // namespace qvk
class CImageBankMap;
class CActorManagerCl;

struct t_FloorDesc {
  enum : uint32_t { FLAG_SHOW_POSITION = 0x1 };  // the mini map and "<pos>" show the own position

  qvk::CNFileSys* pFileSys = nullptr;
  qvk::CNDxGraphics* pGraphics = nullptr;
  qvk::CNSharedFileMap* pSharedFileMap = nullptr;
  CImageBankMap* pImageBankMap = nullptr;
  CActorManagerCl* pActorManager = nullptr;
  uint32_t dwFloorId = 0;    // the floor's key everywhere
  uint32_t dwAltMapId2 = 0;  // third candidate of the mini-map image
  uint32_t dwWord3 = 0;      // carried from the server's record; nothing depends on them
  uint32_t dwWord4 = 0xFFFFFFFF;
  uint32_t dwFlags = 0;
  uint32_t dwAltMapId1 = 0;      // second candidate of the mini-map image
  uint32_t dwDisasterId = 0;     // 0: no disaster
  uint32_t dwMusicVolume = 100;  // percent
  std::string strMapData;        // the MAPD file
  std::string strImageInfo;      // the MAPI file
  std::string strImageBank;      // the tiles' bank
  std::string strMusic;
  std::string strFifth;  // kept empty
  std::u16string strName;
};
