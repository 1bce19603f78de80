// One row of the repair list: the damaged item's key, icon, name, id and
// repair fee, whether it is selected and when it was selected last.
#pragma once

#include "ItemKey.h"

#include <cstdint>
#include <string>

struct CGWRepairItem {
  static constexpr uint32_t kSelected = 0x1;

  t_ItemKey m_Key;
  uint32_t m_dwIconKind = 1;
  uint32_t m_dwIconIndex = 0;
  std::u16string m_Name;
  uint32_t m_dwItemId = 0;
  int32_t m_nFee = 0;
  uint32_t m_dwFlags = 0;
  uint32_t m_dwSelectTime = 0;
};
