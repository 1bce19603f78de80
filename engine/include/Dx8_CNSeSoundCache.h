// Copies of recently loaded RIFF WAVE images under a text key ("%s:%d" of a
// file's full path and the offset of the loaded range), bounded by an entry
// count and a byte count. Every insertion ages all entries by one and every
// hit resets an entry's age; the trim before an insertion evicts the first
// of the most idle entries once a limit is reached, so the cache may exceed
// a limit by one insertion. Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace qvk {

struct NSeCacheEntry {
  std::string m_strKey;
  std::unique_ptr<uint8_t[]> m_pBuffer;
  uint32_t m_nSize = 0;
  uint32_t m_nIdle = 0;
};

class CNSeSoundCache {
 public:
  static constexpr int NSE_CACHE_ENTRIES = 64;
  static constexpr uint32_t NSE_CACHE_BYTES = 0x200000;

  CNSeSoundCache() = default;
  virtual ~CNSeSoundCache() { Clear(); }
  CNSeSoundCache(const CNSeSoundCache&) = delete;
  CNSeSoundCache& operator=(const CNSeSoundCache&) = delete;

  // Empties the cache and sets its limits.
  void Reset(int nEntryLimit, uint32_t nByteLimit);
  // The entry with exactly this key, marked used; null when none.
  NSeCacheEntry* Find(const std::string& strKey);
  // Trims, then keeps a copy of the image under the key; true also when the
  // key is cached already (the old copy stays). False for an empty key, a
  // null image, a size of 0, or no memory.
  bool Insert(const std::string& strKey, const uint8_t* pImage, uint32_t nSize);
  // Ages every entry; evicts the first most idle one when a limit is reached.
  void Trim();
  void Clear();

  int GetCount() const { return static_cast<int>(m_Entries.size()); }
  uint32_t GetBytes() const { return m_nBytes; }

 private:
  int m_nEntryLimit = NSE_CACHE_ENTRIES;
  uint32_t m_nByteLimit = NSE_CACHE_BYTES;
  uint32_t m_nBytes = 0;
  std::list<NSeCacheEntry> m_Entries;
};

}  // namespace qvk
