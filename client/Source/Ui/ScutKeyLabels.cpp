/*
 * Turns the play key bindings into what is drawn over a slot: ScutKeyImage picks an image number
 * from an entry's first combination, while ScutComboText makes the text that DrawScutKeyHint can
 * paint. The mapper from ScutPlayKeys may be null, and ScutKeyImage accepts that.
 */
#include "ScutKeyLabels.h"

#include "CGWFonts.h"
#include "CGWRenderSet.h"

#include "CGameContextCl.h"
#include "KeyMapperDefs.h"

#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <DX9_CNDxGraphics.h>
#include <ZivA_CNFont.h>

#include <cstring>

namespace {

constexpr uint32_t kHintFont = 7;
constexpr int kHintHeight = 12;
// Keyboard scan codes: F1 to F10 are consecutive, but F11 and F12 lie apart from them, so
// ScutKeyImage tests those two singly.
constexpr uint16_t kF1 = 0x3B, kF10 = 0x44, kF11 = 0x57, kF12 = 0x58;
constexpr uint32_t kImageF1 = 117, kImageF11 = 127, kImageF12 = 128, kImageOther = 129;

}  // namespace

qvk::CNKeyMapper* ScutPlayKeys() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr && context->m_pKeyMapperMan != nullptr
             ? context->m_pKeyMapperMan->GetKeyMapper(kKeyMapperPlay)
             : nullptr;
}

std::u16string ScutComboText(uint16_t key, uint16_t flags) {
  char text[64] = {};
  qvk::NKeyComboToText(text, int32_t(sizeof text), key, flags);
  return std::u16string(text, text + std::strlen(text));
}

uint32_t ScutKeyImage(const qvk::CNKeyMapper* keys, uint16_t entry) {
  const qvk::NKeyMapEntry* map = keys != nullptr ? keys->GetKeyMapEntry(entry) : nullptr;
  // The flags are tested before the key, so a function key with a modifier gets 129 as well.
  if (map == nullptr || map->m_Slot[0].m_wFlags != 0) return kImageOther;
  const uint16_t key = map->m_Slot[0].m_wKey;
  // Key 0x3D (F3) gives 117 + 2 = 119.
  if (key >= kF1 && key <= kF10) return kImageF1 + (key - kF1);
  if (key == kF11) return kImageF11;
  if (key == kF12) return kImageF12;
  return kImageOther;
}

void DrawScutKeyHint(CGWDrawContext* ctx, const RECT& target, const std::u16string& text) {
  qvk::CNFont* font = GWFontOf(kHintFont);
  if (ctx == nullptr || font == nullptr || text.empty()) return;
  int width = 0;
  font->GetTextExtentW(text.c_str(), int(text.size()), 0, &width, nullptr);
  // A target from 100 to 140 and a text 30 wide give left = 120 - 15 = 105, so the box ends at
  // 135.
  const int left = (target.left + target.right) / 2 - width / 2;
  const RECT box{left, target.top - kHintHeight, left + width, target.top};
  CGWRenderSet::FillRect(ctx, &box, 0x7F000000);
  font->DrawTextW(ctx->m_pd3dDevice, box.left, box.top, nullptr, text.c_str(), -1, 0xFFFFFFFF);
}
