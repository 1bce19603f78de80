// The player search request (247) built from the "/who" argument text, and
// the bounded reader of its answer (248): hits or floor names, never more
// entries than lie inside the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CNetRequest;

// Removes from the end every character found in the set; a null or empty set
// changes nothing.
void TrimRightChars(std::u16string& text, const char16_t* pszSet);

struct t_SearchQuery {
  char16_t m_szName[32] = {};
  uint32_t m_dwFlags = 0;
  uint16_t m_ushMinLevel = 0;
  uint16_t m_ushMaxLevel = 0;
  uint32_t m_dwJobs = 0;
};

// Tokens split at spaces (U+0020, U+3000): keywords set their bits, the
// first non-zero number both levels and later ones the maximum, anything
// else (an empty token too) the name.
t_SearchQuery ParseSearchArgs(const std::u16string& args);

constexpr uint16_t kSearchReqType = 247;
constexpr uint16_t kSearchReqSize = 168;
// The request laid out into a buffer of kSearchReqSize bytes.
CNetRequest BuildSearchReq(uint8_t* pBuffer, const t_SearchQuery& query, uint64_t qwOwnId, uint32_t dwFloorId,
                    uint32_t dwSearchId);

struct t_SearchHit {
  uint32_t m_dwFloorId = 0;
  uint16_t m_ushLevel = 0;
  uint8_t m_byJob = 0;
  std::u16string m_strName;
  uint32_t m_dwFlags = 0;  // bit 0 away, bit 1 wishes to join, bit 3 hidden
};

struct t_SearchFloor {
  uint32_t m_dwFloorId = 0;
  std::u16string m_strName;
};

struct t_SearchRes {
  enum : uint8_t { kLast = 0x1, kCut = 0x2, kFloors = 0x4 };
  uint16_t m_ushPart = 0;
  uint32_t m_dwSearchId = 0;
  uint32_t m_dwError = 0;
  uint16_t m_ushTotal = 0;
  uint8_t m_byFlags = 0;
  std::vector<t_SearchHit> m_Hits;
  std::vector<t_SearchFloor> m_Floors;
};

// False for a message shorter than its head (56 bytes); the entry counts are
// cut to what the message holds.
bool ReadSearchRes(const uint8_t* pMsg, size_t uSize, t_SearchRes& out);
