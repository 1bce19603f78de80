/*
 * Decides which items a creator service takes and what it costs, and writes item keys as text.
 * Acceptance and price are separate switches over the same modes, so a new service needs a case in
 * both.
 */
#include "GrowthItem.h"

#include <cstdio>

bool GrowthModeAccepts(int nMode, const t_GrowthItem& item) {
  switch (nMode) {
    case kGrowthCopy:
      return item.IsMaster() && !item.IsDamaged();
    case kGrowthUpgrade:
      return item.IsGrowth() && !item.IsDamaged() && item.m_dwStep < item.m_dwStepLimit;
    case kGrowthRepair:
      return item.IsGrowth() && item.IsDamaged();
    default:
      return false;
  }
}

uint32_t GrowthModePrice(int nMode, const t_GrowthItem& item) {
  switch (nMode) {
    case kGrowthCopy:
      return item.CopyPrice();
    case kGrowthUpgrade:
      return item.UpgradePrice();
    case kGrowthRepair:
      return item.RepairPrice();
    default:
      return 0;
  }
}

std::u16string ItemKeyToText(const t_ItemKey& key) {
  const uint32_t* w = key.m_adwWords;
  char text[40];
  // Two characters and four times eight digits make 34, which fit the buffer with the terminator.
  std::snprintf(text, sizeof text, "0x%08x%08x%08x%08x", w[1], w[0], w[3], w[2]);
  return std::u16string(text, text + 34);
}
