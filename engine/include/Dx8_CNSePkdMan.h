// Opens sound-effect packs (the packed-archive format, member data stored
// plain behind the leading part) by reading only their leading part through
// the file system, and finds members by exact, case-sensitive name. Packs
// stay open until Clear. Main thread only.
#pragma once

#include "Dx8_CNSePkdInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qvk {

class CNSePkdMan {
 public:
  CNSePkdMan() = default;
  virtual ~CNSePkdMan() { Clear(); }
  CNSePkdMan(const CNSePkdMan&) = delete;
  CNSePkdMan& operator=(const CNSePkdMan&) = delete;

  // The key the packs' blocks are enciphered with (a setting of the program).
  void SetKey(const char* pszKey) { m_strKey = pszKey ? pszKey : ""; }
  // True only when it opened the pack now (false: a null path, no file
  // system, open already, missing, shorter than its header, not version 0,
  // or its leading part could not be read or indexed).
  bool OpenPack(const char* pszPath);
  CNSePkdInfo* FindPack(const char* pszPath);
  // Offset 0 and size 0xFFFFFFFF first; then the member's data offset and
  // size as stored. False for a null argument, no such pack or no such member.
  bool FindEntry(const char* pszPack, const char* pszMember, uint32_t* pOffset, uint32_t* pSize);
  void Clear() { m_Packs.clear(); }

 private:
  std::string m_strKey;
  std::map<std::string, std::unique_ptr<CNSePkdInfo>> m_Packs;
};

}  // namespace qvk
