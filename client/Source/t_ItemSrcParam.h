// One item definition: what items of one definition id share (base item
// values, texts, parameter and kind pairs, entries), as the server answers
// a definition request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CItemRecordCl.h"

struct t_ItemSrcEntry {
  uint32_t m_adwWords[3] = {};
};

struct t_ItemSrcParam {
  uint32_t m_dwSrcId = 0;
  CItemRecordCl m_BaseItem;
  uint16_t m_aushValues[5] = {};
  uint8_t m_byValue = 0;
  std::u16string m_Text1;
  int32_t m_nSignedValue = 0;
  // Parameter -> value, the parameter sign-extended; the first pair wins.
  std::map<uint32_t, int16_t> m_Params;
  // Kind -> value; the first pair wins.
  std::map<int16_t, int16_t> m_Kinds;
  // The value kinds 1 to 5 share when all five come in order with one
  // value, else 0.
  uint32_t m_dwCommonValue = 0;
  // Bit k-1 for every kind k of 1 to 7 read.
  uint32_t m_dwKindBits = 0;
  int32_t m_nValueSum = 0;
  uint32_t m_dwValueK = 0;
  std::vector<t_ItemSrcEntry> m_Entries;
  uint32_t m_dwValueL = 0;
  uint32_t m_dwValueM = 0;
  std::u16string m_Text2;
  std::u16string m_Text3;

  // Fills the definition from its record 62 of uSize bytes (at least
  // kRecordSize); pairs that do not fit in the record are not read.
  static constexpr size_t kRecordSize = 36;
  void FillFrom62(const uint8_t* pRecord, size_t uSize);
};
