// The motion table of a character resource set ("ATDT" image, blocks keyed
// "lumo kip"): 28-byte motion entries {+0 motion id (written at load), +4
// name, +8 a second text, +12 loop count, +16 a value, +20 direction count,
// +24 16-byte direction records {+0 name of at most two characters, +3
// direction code (written at load), +4 animation archive, +8 animation,
// +12 flip bits}}.
#pragma once

#include "CResImageTable.h"

class CCharaResManager;

class CAtdTable : public CResImageTable {
 public:
  static constexpr uint32_t kEntrySize = 28;
  static constexpr uint32_t kRecordSize = 16;
  static constexpr uint8_t kUnknownDir = 255;

  // Reads the table and indexes each motion whose name the manager knows by
  // its motion id (the first entry of an id wins; later ones get the id
  // only), writing the direction codes of the indexed entries (255 for a
  // name the manager does not know).
  bool Load(const qvk::CNFileSys& fileSys, const char* pszName, const CCharaResManager* pManager);

 private:
  void WriteDirCodes(CDataImage& image, uint32_t nEntry, const CCharaResManager& manager);
};
