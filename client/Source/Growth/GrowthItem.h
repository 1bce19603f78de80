// A growth item the creator NPC offers: its item record and the growth
// values of the creator's open message (398), and which items each service
// of the creator accepts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CItemRecordCl.h"
#include "ItemKey.h"

struct t_GrowthItem {
  static constexpr uint32_t kKindGrowth = 0x2000;
  static constexpr uint32_t kFlagGrowth = 0x10000;
  static constexpr uint32_t kFlagMaster = 0x20000;

  std::unique_ptr<CItemRecordCl> m_pItem;
  uint32_t m_dwValueA = 0;
  uint32_t m_dwValueB = 0;
  uint32_t m_dwValueC = 0;
  uint32_t m_dwStep = 0;
  uint32_t m_dwStepLimit = 0;
  // The open message never fills it.
  std::u16string m_Promise;

  bool IsGrowth() const { return (m_pItem->Base().m_dwFlags & kFlagGrowth) != 0; }
  bool IsMaster() const { return (m_pItem->Base().m_dwFlags & kFlagMaster) != 0; }
  bool IsDamaged() const { return m_pItem->m_bBroken; }
  bool IsDestroyed() const { return m_pItem->m_bFlagB; }
  uint32_t CopyPrice() const { return m_pItem->Base().m_dwBuyPrice; }
  uint32_t UpgradePrice() const { return m_pItem->Base().m_dwSellPrice; }
  uint32_t RepairPrice() const { return m_pItem->Base().m_dwRepairPrice; }
};

// The creator's services; the menu's button i chooses mode i + 1.
enum EGrowthMode : int {
  kGrowthClosed = -1,
  kGrowthMenu = 0,
  kGrowthCopy = 1,
  kGrowthUpgrade = 2,
  kGrowthRepair = 3,
  kGrowthExplain = 4,
};

// Copy takes an undamaged master, upgrade an undamaged growth item below
// its step limit, repair a damaged growth item; other modes take nothing.
bool GrowthModeAccepts(int nMode, const t_GrowthItem& item);
// The item's price for the mode's service; 0 outside copy, upgrade, repair.
uint32_t GrowthModePrice(int nMode, const t_GrowthItem& item);

// "0x" and 32 hexadecimal digits: words 1, 0, 3, 2.
std::u16string ItemKeyToText(const t_ItemKey& key);
