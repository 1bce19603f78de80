// A message table ("SMS2") in memory: texts by message number, kept
// enciphered and deciphered one at a time on demand. File layout
// (little-endian):
//    0  "SMS2"            8  entry count
//    4  version (0)      12  entries of 16 bytes: message number, text
//    6  flags (bit 0         offset from the file start, text size (a
//       set once loaded)     multiple of 8), 4 unused bytes
// then the texts: UTF-16LE with their NUL, Blowfish-enciphered with the
// file's first 12 bytes as the key.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace qvk {

class CNBlowFish;

class CCryptMessage2 {
 public:
  CCryptMessage2();
  ~CCryptMessage2();
  CCryptMessage2(const CCryptMessage2&) = delete;
  CCryptMessage2& operator=(const CCryptMessage2&) = delete;

  // Reads a table, clearing the object first. 0 success; 1 the file cannot
  // be opened or read, or is empty; 2 out of memory; 3 not a valid table
  // (magic, version, or an entry table past the end). An entry whose text
  // lies outside the file or is not whole cipher blocks leaves only its own
  // message unavailable.
  int Load(const char* pszPath);
  // The message's text in the table's one text buffer, valid until the next
  // call; null when nothing is loaded, the number is not in the table or its
  // entry is damaged (noted in the log).
  const char16_t* GetMessage(uint32_t nNumber);
  // Frees everything; nothing is loaded afterwards.
  void Clear();

 private:
  struct t_Entry {
    uint32_t ulOffset;
    uint32_t ulSize;
    bool bInside;  // whole cipher blocks within the file
  };

  // Checks the head and the entries of the bytes read; false for a table that
  // is not valid.
  bool ReadEntries();

  bool m_bLoaded = false;
  std::unique_ptr<uint8_t[]> m_pBytes;  // the file, rounded up to 4 bytes, plus 4
  uint32_t m_nFileSize = 0;
  uint32_t m_nCount = 0;
  std::unique_ptr<char16_t[]> m_pWcharBuff;  // one unit more than m_nWcharBuffSize holds, for a NUL
  uint32_t m_nWcharBuffSize = 0;             // bytes
  std::map<uint32_t, t_Entry> m_Map;         // by message number; the first of a number wins
  std::unique_ptr<CNBlowFish> m_pBlowFish;
};

}  // namespace qvk
