// The growth creator's messages from the game server: the open message
// (398) with its run of records 200 to 205, the result (403) and the state
// line (408). Every reader stays inside the message it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GrowthItem.h"
#include "ItemKey.h"

struct t_GrowthOpenHead {
  uint64_t m_qwPlayerId = 0;
  uint64_t m_qwNpcId = 0;
};

// False for a message of 48 bytes or less.
bool ReadGrowthOpenHead(const uint8_t* pMsg, size_t uSize, t_GrowthOpenHead& head);
// Appends the items of the run; false at an id outside 200 to 205, an item
// end without its item record, a record too short for its fields or a
// damaged run (the items read so far stay).
bool ReadGrowthItems(const uint8_t* pMsg, size_t uSize, std::vector<t_GrowthItem>& items);
// The run of records 200 to 205 from uFirst, as ReadGrowthItems; without
// bWhole the damaged and destroyed flags and the upgrade step and its limit
// are not taken. The run's guard names pszSource.
bool ReadGrowthRun(const uint8_t* pMsg, size_t uSize, size_t uFirst, bool bWhole, const char* pszSource, int nLine,
                   std::vector<t_GrowthItem>& items);

// False for a message too short for the result word.
bool ReadGrowthResult(const uint8_t* pMsg, size_t uSize, bool& bSuccess);

struct t_GrowthState {
  t_ItemKey m_Key;
  uint32_t m_dwValue = 0;
  uint32_t m_dwCode = 0;
  std::u16string m_Name;
  std::u16string m_Text;
};

// False for a message shorter than its fixed part or whose text would pass
// its end.
bool ReadGrowthState(const uint8_t* pMsg, size_t uSize, t_GrowthState& state);

// What a state code prints: the message-table line, the order of its
// arguments and the UI sound.
struct t_GrowthStateLine {
  enum EArgs { kNameTextValue, kTextNameValue, kNameText, kNameCodeValueKey };
  uint32_t m_dwMessage;
  EArgs m_eArgs;
  int m_nSound;
};
t_GrowthStateLine GrowthStateLine(uint32_t dwCode);
