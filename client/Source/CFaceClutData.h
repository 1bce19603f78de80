// The face palettes: one 256-colour palette per key (sex, size, expression,
// part, colour), read from the palette table "resource/clutdata.bcv" and the
// palette files of "resource/face_clt.pkd".
#pragma once

#include "CSprAnim.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace qvk {
class CNFileSys;
class CNPkdFileMap;
class CNPkdFileHandle;
}  // namespace qvk

struct t_FaceClutEntry {
  uint32_t dwKey = 0;
  std::string strFileName;
  CSprAnim::t_Palette palette{};
};

class CFaceClutData {
 public:
  CFaceClutData() = default;
  ~CFaceClutData() { Release(); }
  CFaceClutData(const CFaceClutData&) = delete;
  CFaceClutData& operator=(const CFaceClutData&) = delete;

  // False without a file system, or when the table cannot be read or has no
  // row 1; rows that fail a look-up or whose palette cannot be read add nothing.
  bool Load(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap);
  // The first entry of the key, or null.
  const t_FaceClutEntry* FindPalette(uint32_t dwKey) const;
  // Every entry and the palette archive go.
  void Release();
  size_t GetCount() const { return m_Entries.size(); }

 private:
  bool ReadClutTable(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap);

  qvk::CNPkdFileHandle* m_pArchive = nullptr;
  std::list<t_FaceClutEntry> m_Entries;
};
