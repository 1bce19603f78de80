/*
 * Keeps copies of sound images under text keys, within limits on entry count and total bytes. Each
 * Insert ages the entries and may drop the one unused for longest, while Find makes an entry count
 * as fresh again.
 */
#include "Dx8_CNSeSoundCache.h"

#include "Sys_CustomAssert.h"

#include <cstring>
#include <new>

namespace qvk {

void CNSeSoundCache::Reset(int nEntryLimit, uint32_t nByteLimit) {
  Clear();
  m_nEntryLimit = nEntryLimit;
  m_nByteLimit = nByteLimit;
}

NSeCacheEntry* CNSeSoundCache::Find(const std::string& strKey) {
  for (NSeCacheEntry& entry : m_Entries) {
    if (entry.m_strKey != strKey) continue;
    entry.m_nIdle = 0;
    return &entry;
  }
  return nullptr;
}

// Drops at most one entry and runs before the new one is added, so the total can pass the limit:
// with a limit of 100 and 90 held, adding 50 gives 140.
void CNSeSoundCache::Trim() {
  auto victim = m_Entries.end();
  for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
    ++it->m_nIdle;
    if (victim == m_Entries.end() || it->m_nIdle > victim->m_nIdle) victim = it;
  }
  if (m_nBytes < m_nByteLimit && GetCount() < m_nEntryLimit) return;
  if (victim == m_Entries.end()) return;
  m_nBytes -= victim->m_nSize;
  m_Entries.erase(victim);
}

bool CNSeSoundCache::Insert(const std::string& strKey, const uint8_t* pImage, uint32_t nSize) {
  Trim();
  // Looked up after Trim, which may just have dropped this key.
  if (Find(strKey) != nullptr) return true;
  if (strKey.empty() || pImage == nullptr || nSize == 0) return false;
  NSeCacheEntry entry;
  entry.m_strKey = strKey;
  NASSERT(entry.m_pBuffer == 0);
  entry.m_pBuffer.reset(new (std::nothrow) uint8_t[nSize]);
  if (!entry.m_pBuffer) return false;
  std::memcpy(entry.m_pBuffer.get(), pImage, nSize);
  entry.m_nSize = nSize;
  m_Entries.push_back(std::move(entry));
  m_nBytes += nSize;
  return true;
}

void CNSeSoundCache::Clear() {
  m_Entries.clear();
  m_nBytes = 0;
}

}  // namespace qvk
