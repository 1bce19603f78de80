// The part both tables of a character resource set share: one data image
// read whole from a file below the file system's root and kept for the
// table's life, deciphered, with its entries indexed by id. Entries are
// offsets into the image (0 = none), read through the image view.
#pragma once

#include "CDataImage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qvk {
class CNFileSys;
}

class CResImageTable {
 public:
  // The entry indexed under the id; 0 when none.
  uint32_t FindEntry(int nId) const;
  // The image (empty until loaded).
  CDataImage GetImage() { return CDataImage(m_Image.data(), static_cast<uint32_t>(m_Image.size())); }
  const std::string& GetPath() const { return m_strPath; }
  bool IsLoaded() const { return !m_Image.empty(); }

 protected:
  // Reads, checks and (with bit 0 of the cipher flags at 8) deciphers the
  // image with the key. False for an empty name, a table loaded already, a
  // file that cannot be read, an image refused or blocks that are not whole;
  // the table then stays empty.
  bool Read(const qvk::CNFileSys& fileSys, const char* pszName, int (*pCheck)(uint8_t*, uint32_t),
            const char* pszKey);
  // The index-th entry of the image's table (count at 20, table at 24).
  uint32_t EntryAt(uint32_t nIndex, uint32_t nEntrySize) const;
  uint32_t GetEntryCount() const;
  // Indexes the entry under the id unless the id has one; true when it was added.
  bool Index(int nId, uint32_t nEntry) { return m_Entries.emplace(nId, nEntry).second; }
  void Forget();

 private:
  std::string m_strPath;
  std::vector<uint8_t> m_Image;
  std::map<int, uint32_t> m_Entries;
};
