// One item the client knows of (inventory, equipment, bank, basket, trade,
// growth): its key, definition, counts, icon, names, prices and the values
// the item windows read. The record owns its texts and entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ItemKey.h"

// One entry of an item, appended by the server in arrival order.
struct t_ItemEntry {
  uint32_t m_dwFirst = 0;
  uint32_t m_dwSecond = 0;
  std::u16string m_Text;
};

// The values SetBase sets.
struct t_ItemBase {
  t_ItemKey m_Key;
  uint32_t m_dwSrcId = 0;
  uint32_t m_dwFlags = 0;
  uint32_t m_dwKindCode = 0;
  uint32_t m_dwValueD = 0;
  uint32_t m_dwValueE = 0;
  int16_t m_shCount = 0;
  int16_t m_shMaxCount = 0;
  uint32_t m_dwIconGroup = 0;
  int32_t m_nIconNumber = 0;
  uint32_t m_dwIconIndex = 0;
  uint32_t m_dwBuyPrice = 0;
  uint32_t m_dwSellPrice = 0;
  uint32_t m_dwRepairPrice = 0;
};

class CItemRecordCl {
 public:
  // Flag bits the windows test.
  static constexpr uint32_t kFlagStacks = 0x1;
  static constexpr uint32_t kFlagSynthesis = 0x2000;
  // Kind code of cooking ingredients.
  static constexpr uint32_t kKindIngredient = 512;

  CItemRecordCl() = default;
  // Copies every field but the two notes, which stay empty.
  CItemRecordCl(const CItemRecordCl& other);
  CItemRecordCl& operator=(const CItemRecordCl&) = delete;

  // A new copy (as the copy constructor).
  std::unique_ptr<CItemRecordCl> Clone() const;

  // Sets the base values, empties the raw text and zeroes value J.
  void SetBase(const t_ItemBase& base);
  void SetCount(int16_t shCount) { m_Base.m_shCount = shCount; }
  void SetGrade(int32_t nGrade) { m_nGrade = nGrade; }
  // A null text empties the field.
  void SetNote1(const char16_t* pszText) { m_Note1 = pszText != nullptr ? pszText : u""; }
  void SetNote2(const char16_t* pszText) { m_Note2 = pszText != nullptr ? pszText : u""; }
  void SetName(const char16_t* pszText);
  void SetHead(const char16_t* pszText);
  // Keeps the text raw and takes the name and head from its "NAME:" and
  // "HEAD:" tokens (tokens end at ';'; spaces after a ';' are skipped; a
  // token is cut to 255 units).
  void ParseText(const char16_t* pszText);
  void AddEntry(uint32_t dwFirst, uint32_t dwSecond, const std::u16string& text);
  // Entry n counted from 1: false when there is none; with an out record
  // its two words and text are copied.
  bool GetEntry(uint32_t n, t_ItemEntry* pOut) const;

  const t_ItemBase& Base() const { return m_Base; }
  const t_ItemKey& Key() const { return m_Base.m_Key; }
  uint32_t SrcId() const { return m_Base.m_dwSrcId; }
  int16_t Count() const { return m_Base.m_shCount; }
  const std::u16string& DisplayName() const { return m_DisplayName; }
  const std::u16string& Head() const { return m_Head; }
  const std::u16string& Name() const { return m_Name; }
  const std::u16string& Text() const { return m_Text; }
  const std::u16string& Note1() const { return m_Note1; }
  const std::u16string& Note2() const { return m_Note2; }
  size_t EntryCount() const { return m_Entries.size(); }

  uint32_t m_dwExtraValue = 0;
  int32_t m_nGrade = 0;
  uint32_t m_dwValueG = 0;
  bool m_bBroken = false;
  bool m_bFlagB = false;
  uint32_t m_dwValueH = 0;
  uint32_t m_dwValueI = 0;
  uint32_t m_dwValueJ = 0;

 private:
  void RebuildDisplayName();

  t_ItemBase m_Base;
  std::u16string m_DisplayName;
  std::u16string m_Head;
  std::u16string m_Name;
  std::u16string m_Text;
  std::vector<t_ItemEntry> m_Entries;
  std::u16string m_Note1;
  std::u16string m_Note2;
};
