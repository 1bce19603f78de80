// One open sound-effect pack: its full path, an owned copy of its leading
// part (header, entry table, names and blocks), deciphered, and its member
// names. Member data stay in the file and are loaded by range later.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qvk {

class CNSePkdInfo {
 public:
  CNSePkdInfo() = default;
  virtual ~CNSePkdInfo() = default;
  CNSePkdInfo(const CNSePkdInfo&) = delete;
  CNSePkdInfo& operator=(const CNSePkdInfo&) = delete;

  // Takes the head (nSize bytes), deciphers its blocks with the key when it
  // says so, marks it deciphered (bit 1 of the byte at offset 6) and indexes
  // the member names (the first of two equal names wins). False, with a log
  // line and no members, when the entry table, a name or a block lies past
  // the head.
  bool Setup(const std::string& strName, std::unique_ptr<uint8_t[]> pHead, uint32_t nSize,
             const char* pszKey);
  // The member's data offset and size in the pack file; false when it is not there.
  bool FindMember(const std::string& strMember, uint32_t* pOffset, uint32_t* pSize) const;

  const std::string& GetName() const { return m_strName; }
  const uint8_t* GetHead() const { return m_pHead.get(); }

 private:
  std::string m_strName;
  std::unique_ptr<uint8_t[]> m_pHead;
  uint32_t m_nHeadSize = 0;
  std::map<std::string, uint32_t> m_Members;  // name -> entry index
};

}  // namespace qvk
