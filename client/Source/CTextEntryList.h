// Text labels collected during a draw pass (names over characters, numbers
// in battle) and drawn together after it; the owner clears the list after
// each pass.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

struct t_BtlScreenMap;
struct t_FieldView;

// One label: centred on x, its bottom edge on y.
struct t_TextEntry {
  uint32_t dwColor = 0;
  float x = 0.0f, y = 0.0f;
  float fDepth = 0.0f;
  // The view's zoom for field labels, 1 on the screen; not used by the drawing.
  float fScale = 1.0f;
  std::u16string strText;
  uint32_t dwFontId = 2;
};

class CTextEntryList {
 public:
  static constexpr uint32_t kFixedFont = 2;

  // Appends a label at a field position whose cell is on screen and whose
  // screen y is not above the screen; false when it is not added.
  bool AddFieldLabel(const t_FieldView& view, const float pos[2], int32_t nOffsetY, const char16_t* pwszText,
                     uint32_t dwColor, bool bInFront, uint32_t dwFontId, bool bScaleOffset);
  // Appends a label at a battle position, in the fixed font.
  void AddScreenLabel(const t_BtlScreenMap& map, const float pos[2], int32_t nOffsetY,
                      const char16_t* pwszText, uint32_t dwColor);
  // Every label in its own font, in the order added.
  void Draw(IDirect3DDevice9* pDevice) const;
  // Every label in the fixed font.
  void DrawFixedFont(IDirect3DDevice9* pDevice) const;
  void Clear() { m_Entries.clear(); }
  const std::vector<t_TextEntry>& GetEntries() const { return m_Entries; }

 private:
  static void DrawEntry(IDirect3DDevice9* pDevice, const t_TextEntry& entry, uint32_t dwFontId);

  std::vector<t_TextEntry> m_Entries;
};

using CFloatingTextList = CTextEntryList;

using CFieldTextList = CTextEntryList;
