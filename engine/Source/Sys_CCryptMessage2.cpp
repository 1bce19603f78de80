/*
 * Loads a whole message table file into memory, indexes its entries by number and decrypts one
 * text at a time with Blowfish. Load hands the bytes to ReadEntries, which checks the head, keys
 * the cipher from it and fills the map that GetMessage searches. Decrypted texts share one buffer,
 * so a returned pointer holds until the next GetMessage, Load or Clear.
 */
#include "Sys_CCryptMessage2.h"

#include <cstring>
#include <new>

#include "Sys_CNBlowFish.h"
#include "Sys_CNFile.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {

namespace {

constexpr uint32_t kHeadSize = 12;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kOfsFlags = 6;
constexpr uint32_t kOfsCount = 8;
constexpr uint8_t kLoaded = 1;

enum : int { kLoadOk = 0, kLoadNoFile = 1, kLoadNoMemory = 2, kLoadInvalid = 3 };

uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool RefuseTable(const char* reason) {
  NASSERT(0);
  if (CNLogFile* log = NGetGlobalLog()) log->Printf("SMS2 message table refused: %s", reason);
  return false;
}

}  // namespace

CCryptMessage2::CCryptMessage2() = default;

CCryptMessage2::~CCryptMessage2() {
  Clear();
}

void CCryptMessage2::Clear() {
  m_pBytes.reset();
  m_pBlowFish.reset();
  m_pWcharBuff.reset();
  m_nWcharBuffSize = 0;
  m_nFileSize = 0;
  m_nCount = 0;
  m_Map.clear();
  m_bLoaded = false;
}

int CCryptMessage2::Load(const char* pszPath) {
  Clear();
  m_pBlowFish.reset(new (std::nothrow) CNBlowFish);
  if (!m_pBlowFish) {
    NASSERT(0);
    return kLoadNoMemory;
  }
  CNFile file;
  if (!file.Open(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                 nullptr)) {
    return kLoadNoFile;
  }
  const DWORD dwFileSize = file.GetSize(nullptr);
  NASSERT(dwFileSize > 0);
  if (dwFileSize == 0 || dwFileSize == INVALID_FILE_SIZE) return kLoadNoFile;
  // The size goes up to a multiple of four, plus four zeroed bytes: a file of 13 bytes gives 16
  // and an allocation of 20.
  const uint32_t rounded = (dwFileSize + 3) & ~3u;
  m_pBytes.reset(new (std::nothrow) uint8_t[rounded + 4]());
  if (!m_pBytes) {
    NASSERT(0);
    return kLoadNoMemory;
  }
  DWORD dwRead = 0;
  if (!file.Read(m_pBytes.get(), rounded, &dwRead) || dwRead < dwFileSize) {
    Clear();
    return kLoadNoFile;
  }
  file.Close();
  m_nFileSize = dwFileSize;
  if (!ReadEntries()) {
    Clear();
    return kLoadInvalid;
  }
  m_bLoaded = true;
  return kLoadOk;
}

bool CCryptMessage2::ReadEntries() {
  const uint8_t* bytes = m_pBytes.get();
  if (m_nFileSize < kHeadSize || std::memcmp(bytes, "SMS2", 4) != 0) return RefuseTable("wrong magic");
  if (bytes[4] != 0 || bytes[5] != 0) return RefuseTable("wrong version");
  // The key is the head as stored, before its flags change.
  m_pBlowFish->SetKey(bytes, kHeadSize);
  m_pBytes[kOfsFlags] |= kLoaded;
  m_nCount = Read32(bytes + kOfsCount);
  // The sum needs 64 bits: a count of 0x10000000 times 16 is 2^32, which would wrap to 0 in 32
  // bits and pass the test.
  if (kHeadSize + static_cast<uint64_t>(m_nCount) * kEntrySize > m_nFileSize) {
    return RefuseTable("entry table past the end");
  }
  for (uint32_t i = 0; i < m_nCount; ++i) {
    const uint8_t* entry = bytes + kHeadSize + i * kEntrySize;
    const uint32_t ulOffset = Read32(entry + 4);
    const uint32_t ulSize = Read32(entry + 8);
    // An entry that fails this test still goes into the map, so one bad text makes that message
    // unavailable and leaves the rest of the table usable.
    const bool bInside = static_cast<uint64_t>(ulOffset) + ulSize <= m_nFileSize && ulSize % 8 == 0;
    // emplace keeps the first entry when a number occurs twice.
    m_Map.emplace(Read32(entry), t_Entry{ulOffset, ulSize, bInside});
  }
  return true;
}

const char16_t* CCryptMessage2::GetMessage(uint32_t nNumber) {
  if (!m_bLoaded) return nullptr;
  const auto found = m_Map.find(nNumber);
  if (found == m_Map.end()) return nullptr;
  const t_Entry& entry = found->second;
  if (!entry.bInside) {
    if (CNLogFile* log = NGetGlobalLog())
      log->Printf("SMS2 message %u unavailable: text outside the file or not whole cipher blocks", nNumber);
    return nullptr;
  }
  // Sizes here are in bytes. A text of 16 bytes allocates 16 / 2 + 1 = 9 units, and the closing
  // NUL goes to index 8, the last one. An empty text still gets one unit.
  const uint32_t needed = entry.ulSize > 0 ? entry.ulSize : 1;
  if (m_nWcharBuffSize < needed) {
    // The size drops to 0 along with the old buffer, so a failed allocation leaves no stale size
    // behind and the next call tries again.
    m_pWcharBuff.reset();
    m_nWcharBuffSize = 0;
    m_pWcharBuff.reset(new (std::nothrow) char16_t[needed / 2 + 1]);
    if (!m_pWcharBuff) return nullptr;
    m_nWcharBuffSize = needed;
  }
  if (!m_pBlowFish->Decrypt(m_pWcharBuff.get(), m_nWcharBuffSize, m_pBytes.get() + entry.ulOffset,
                            entry.ulSize)) {
    return nullptr;
  }
  // A text whose own NUL is missing still ends inside the buffer.
  m_pWcharBuff[entry.ulSize / 2] = u'\0';
  return m_pWcharBuff.get();
}

}  // namespace qvk
