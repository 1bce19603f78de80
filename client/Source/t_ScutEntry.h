// What one shortcut slot holds: an item, a technique, a macro or an emote.
// Setting a kind clears the other fields; an item needs a non-zero key and a
// technique a non-zero id, else the entry stays empty.
#pragma once

#include <cstdint>

#include "ItemKey.h"

struct t_ScutEntry {
  enum : uint32_t { kEmpty = 0, kItem = 1, kTech = 3, kMacro = 4, kEmote = 5 };

  uint32_t m_dwKind = kEmpty;
  t_ItemKey m_ItemKey;
  uint32_t m_dwTechId = 0;
  uint32_t m_dwMacroNumber = 0;
  uint32_t m_dwEmoteIndex = 0;

  void SetItem(const t_ItemKey& key);
  void SetTech(uint32_t dwTechId);
  void SetMacro(uint32_t dwNumber);
  void SetEmote(uint32_t dwIndex);
  bool IsEmpty() const { return m_dwKind == kEmpty; }
};
