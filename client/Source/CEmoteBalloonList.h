// The balloon animations of the emotes: keys derived from an emote number
// (set x 1000000 + group x 10000 + index) to the names of the animation
// files, read from "resource/EmoteBalloonList.bin".
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qvk {
class CNFileSys;
}

class CEmoteBalloonList {
 public:
  // set x 10000 + index, and set x 100 + group (truncating division).
  static int32_t IndexKey(int32_t nNumber);
  static int32_t GroupKey(int32_t nNumber);

  // Reads the list file below the file system's root; a list without
  // entries (no file, a file refused) holds the one built-in entry.
  void Load(const qvk::CNFileSys& fileSys);
  // Adds the entries of the file's bytes (a key keeps its first name);
  // false, adding nothing, for bytes whose table or names leave the file.
  bool Read(const uint8_t* pData, uint32_t nSize);
  // The file name of the key; null when none.
  const char* Find(int32_t nKey) const;
  size_t GetCount() const { return m_Names.size(); }

 private:
  std::map<int32_t, std::string> m_Names;
};
