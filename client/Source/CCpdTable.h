// The part table of a character resource set ("CPDT" image, blocks keyed
// "wisp ora"): 56-byte part entries {+0 slot and +4 group (from the part
// kind, written at load), +8 part id (written at load), +12 part-kind
// name, +16 part-id name, +20 a text, +24 palette archive, +28 animation
// archive, +32 palette file, +36 palette number (written at load), +40
// animation of variant 0, +44 a text, +48 animation of variant 1, +52 a text}.
#pragma once

#include "CResImageTable.h"

#include <string>

class CCharaResManager;

class CCpdTable : public CResImageTable {
 public:
  static constexpr uint32_t kEntrySize = 56;

  // Reads the table and indexes each part whose part-id name the manager
  // knows (with an id above 0) by that id, the first entry of an id winning;
  // an indexed entry gets its slot and group, and its palette's number
  // (registering and loading the palette the first time its key is named).
  bool Load(const qvk::CNFileSys& fileSys, const char* pszName, CCharaResManager* pManager,
            const std::string& strFolder);

 private:
  void SetKind(CDataImage& image, uint32_t nEntry, const CCharaResManager& manager);
  void SetPalette(CDataImage& image, uint32_t nEntry, CCharaResManager& manager,
                  const std::string& strFolder);
};
