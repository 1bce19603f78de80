// A growth item's information: the growth info request (409) and its answer
// (410), and the texts and meter cells the information window shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ItemKey.h"

class CItemRecordCl;

struct t_GrowthInfo {
  std::u16string m_Promise;
  uint32_t m_dwCopyLimit = 0;
  uint32_t m_dwCopies = 0;
  uint32_t m_dwPeople = 0;
  float m_fPoints = 0.0f;
  uint32_t m_dwState = 0;
};

// Plain send, not tracked; nothing for a zero key, without an own character
// or without the game-server link.
bool SendGrowthInfoRequest(const t_ItemKey& key, uint64_t qwReference);

// False for a message too short for its fields.
bool ReadGrowthInfo(const uint8_t* pMsg, size_t uSize, t_GrowthInfo& info);

// The growth points / 100, truncated.
int GrowthLevel(float fPoints);
// The growth points truncated toward zero.
int GrowthPointsWhole(float fPoints);
// The value column of the attribute table, rows 0 to 5, for the shown item.
std::array<std::u16string, 6> GrowthTableValues(const t_GrowthInfo& info, const CItemRecordCl& item);

// The growth meter's three cells for [0, 100), [100, 200), [200, 300).
constexpr int kGrowthCellWidth = 60;
// The filled width of a cell (0 to kGrowthCellWidth) for the points.
int GrowthCellFill(int nCell, int nPoints);
