// The ID data of the run: the character-type and part-id tables, the
// resource-set table and the map from character type to resource set. One
// instance, created by the static game data at start-up and kept behind a
// global counted reference until it releases it.
#pragma once

#include "CIdTable.h"
#include "CResSetTable.h"

#include <cstdint>
#include <map>

namespace qvk {
class CNFileSys;
}

class CGameIDData {
 public:
  // Loads the character types, the resource sets, the part ids and the name
  // pairs, in this order, from names below the file system's root; the first
  // failure ends it with false (what loaded before stays). Then maps each
  // pair's character type to its resource set (0 when the set is unknown;
  // pairs of unknown types add nothing; the first pair of a type wins).
  bool Load(const qvk::CNFileSys& fileSys, const char* pszCharaTypeFile, const char* pszResSetFile,
            const char* pszNamePairFile, const char* pszPartIdFile);

  CIdTable m_CharaTypeTable;
  CIdTable m_PartIdTable;
  CResSetTable m_ResSetTable;
  std::map<int, int> m_CharaTypeResMap;
};

// Creates the ID data behind the global reference and loads it: false at once
// when it exists already, else the load's result (the data stays either way).
bool CreateGameIDData(const qvk::CNFileSys& fileSys, const char* pszCharaTypeFile, const char* pszResSetFile,
                      const char* pszNamePairFile, const char* pszPartIdFile);
// Drops one reference; the last destroys the data. The globals are null afterwards.
void ReleaseGameIDData();
// The largest character-type id (types 0 up to it are valid); 0 without ID data.
uint32_t GetCharaTypeIdMax();
// The tables and the map; null without ID data.
const CIdTable* GetPartIdTable();
const CResSetTable* GetResSetTable();
const std::map<int, int>* GetCharaTypeResMap();
