// One entry of a menu: its label, the command it posts and its state bits.
#pragma once

#include <win32.h>

#include <cstdint>

class CGWMenuItemList;

// Item flag bits.
constexpr uint32_t GWMF_BYPOSITION = 0x2;  // an argument bit, never stored
constexpr uint32_t GWMF_CHECKED = 0x8;
constexpr uint32_t GWMF_DISABLED = 0x20;
constexpr uint32_t GWMF_STATE40 = 0x40;
constexpr uint32_t GWMF_GREYED = 0x80;  // grey unless highlighted
constexpr uint32_t GWMF_STATEBITS = 0xE0;
constexpr uint32_t GWMF_SEPARATOR = 0x800;
constexpr uint32_t GWMF_SUBMENU = 0x1000;
constexpr uint32_t GWMF_OPEN = 0x2000;
constexpr uint32_t GWMF_HIGHLIGHT = 0xC000;  // two bits, set and cleared together

struct CGWMenuItem {
  static constexpr int kTextMax = 128;

  char16_t m_szText[kTextMax] = {};
  uint32_t m_dwID = 0;    // the command posted on a choice; 0 posts nothing
  uint32_t m_dwWord = 0;  // posted with the command
  uint32_t m_dwWord2 = 0;
  uint32_t m_dwFlags = 0;
  RECT m_rc{0, 0, 0, 0};                  // screen rectangle while shown
  CGWMenuItemList* m_pSubMenu = nullptr;  // counted

  bool IsSeparator() const { return (m_dwFlags & GWMF_SEPARATOR) != 0; }
  bool IsDisabled() const { return (m_dwFlags & GWMF_DISABLED) != 0; }
  bool IsHighlighted() const { return (m_dwFlags & GWMF_HIGHLIGHT) != 0; }
  bool IsOpen() const { return (m_dwFlags & GWMF_OPEN) != 0; }
};
