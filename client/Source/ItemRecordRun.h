// The record runs that carry whole items, one record kind per part: a
// begin record, the name, the attribute text, the item's values, further
// values and the end record that completes the item (the shop's 154 to 159,
// the growth items' 200 to 205). One walk serves every such run; the table
// names the ids and the bytes each record needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct t_ItemRunTable {
  enum ERole { kBegin, kName, kAttribute, kValues, kExtra, kEnd, kRoles };
  uint16_t m_aushId[kRoles];
  // The least record size for the fields read from it (head included).
  size_t m_auMinSize[kRoles];
};

// The parts of one item at its end record. The extra record stays in force
// for later items until another replaces it; the name and the attribute
// text are forgotten at each begin record.
struct t_ItemRunParts {
  std::optional<std::u16string> m_Name, m_Attribute;
  const uint8_t* m_pValues = nullptr;
  const uint8_t* m_pExtra = nullptr;
};

typedef std::function<void(const t_ItemRunParts& parts)> ItemRunFunc;

// Walks the run from uFirst, handing each completed item to onItem. False
// at an id outside the table, a record shorter than its role needs, an end
// record without values, or a damaged run; the items handed on so far stay.
// The run's guard throws CNInfinityLoopException naming pszSource.
bool ReadItemRecordRun(const uint8_t* pMsg, size_t uSize, size_t uFirst, const t_ItemRunTable& table,
                       const char* pszSource, int nLine, const ItemRunFunc& onItem);
