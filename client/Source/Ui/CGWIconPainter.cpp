/*
 * Paints the inside of an icon cell in a fixed order: icon, overlay, count box, label, with later
 * pieces over earlier ones. Icon sets and fonts are looked up through the global game interface on
 * every call, and a piece whose set or font is missing is left out while the rest still draws.
 * Nothing is kept between calls, so the caller passes colours, fonts and rectangles each time.
 */
#include "CGWIconPainter.h"

#include "CGWRenderSet.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNIconManager.h>

namespace {

// Has to stay twice kCountInset, otherwise the number no longer sits in the middle of its box.
constexpr int kCountMargin = 4;  // box around the number: 2 pixels on each side
constexpr int kCountInset = 2;
constexpr int kLabelGap = 2;

qvk::CNIconSet* FindSet(uint32_t set) {
  qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game == nullptr || game->m_pIconMan == nullptr) return nullptr;
  return game->m_pIconMan->GetIconSet(static_cast<int>(set));
}

qvk::CNFontManager* Fonts() {
  qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  return game != nullptr ? game->m_pFontMan : nullptr;
}

void DrawOne(CGWDrawContext* ctx, qvk::CNIconSet* set, uint32_t icon, const RECT& rc, uint32_t argb) {
  const float pos[3] = {static_cast<float>(rc.left), static_cast<float>(rc.top), 1.0f};
  const SIZE size{rc.right - rc.left, rc.bottom - rc.top};
  set->DrawIconScaled(ctx->m_pd3dDevice, pos, nullptr, static_cast<int>(icon), &size, argb);
}

}  // namespace

// Works on one byte at a time, so no carry runs into the next channel: 0xFF becomes 0x80, 1 stays
// 1 and 0 stays 0.
uint32_t CGWIconPainter::HalfBright(uint32_t argb) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t channel = (argb >> shift) & 0xFF;
    out |= ((channel + 1) / 2) << shift;
  }
  // The old alpha is OR-ed back in, so an opaque icon stays opaque: 0xFFFFFFFF gives 0xFF808080.
  return out | (argb & 0xFF000000u);
}

void CGWIconPainter::DrawCell(CGWDrawContext* ctx, const Cell& cell, uint32_t countBack, bool countBackOn,
                              uint32_t exStyle) {
  DrawIcons(ctx, cell.iconSet, cell.iconId, cell.overlayId, cell.iconRect,
            cell.halfBright ? HalfBright(cell.iconColor) : cell.iconColor);
  DrawCount(ctx, cell.iconRect, cell.count,
            {cell.countFont, cell.countColor, countBack, countBackOn, (exStyle & kExZeroCount) != 0});
  // Null has to be caught here, because DrawLabel takes a string and building one from a null
  // pointer is undefined.
  if ((exStyle & kExLabel) && cell.label != nullptr)
    DrawLabel(ctx, cell.iconRect, cell.clip, cell.label,
              {cell.labelFont, cell.labelColor, (exStyle & kExLabelBelow) != 0});
}

bool CGWIconPainter::HasIconSet(uint32_t set) {
  return FindSet(set) != nullptr;
}

void CGWIconPainter::DrawIcons(CGWDrawContext* ctx, uint32_t set, uint32_t icon, uint32_t overlay,
                               const RECT& rc, uint32_t argb) {
  qvk::CNIconSet* icons = FindSet(set);
  // The signed cast also turns away ids with the top bit set. Without an icon the overlay is not
  // drawn either.
  if (ctx == nullptr || icons == nullptr || static_cast<int32_t>(icon) <= 0) return;
  DrawOne(ctx, icons, icon, rc, argb);
  if (static_cast<int32_t>(overlay) > 0) DrawOne(ctx, icons, overlay, rc, argb);
}

void CGWIconPainter::DrawCount(CGWDrawContext* ctx, const RECT& icon, int count, const CountLook& look) {
  qvk::CNFontManager* fonts = Fonts();
  if (ctx == nullptr || count < 0 || (count == 0 && !look.showZero) || fonts == nullptr ||
      fonts->GetFont(static_cast<int>(look.font)) == nullptr)
    return;
  const std::u16string text = [count] {
    const std::string digits = std::to_string(count);
    return std::u16string(digits.begin(), digits.end());
  }();
  int w = 0, h = 0;
  fonts->GetTextExtent(static_cast<int>(look.font), text.c_str(), static_cast<int>(text.size()), 0, &w, &h);
  // The box grows left and up from the icon's corner: with the corner at 132,132 and a text of 14
  // by 10 it starts at 114,118 and the text at 116,120.
  const RECT box{icon.right - w - kCountMargin, icon.bottom - h - kCountMargin, icon.right, icon.bottom};
  if (look.back) CGWRenderSet::FillRect(ctx, &box, look.backColor);
  fonts->DrawTextW(ctx->m_pd3dDevice, box.left + kCountInset, box.top + kCountInset, nullptr,
                   static_cast<int>(look.font), text.c_str(), -1, look.textColor);
}

void CGWIconPainter::DrawLabel(CGWDrawContext* ctx, const RECT& icon, const RECT& clip,
                               const std::u16string& label, const LabelLook& look) {
  qvk::CNFontManager* fonts = Fonts();
  qvk::CNFont* font = fonts != nullptr ? fonts->GetFont(static_cast<int>(look.font)) : nullptr;
  if (ctx == nullptr || label.empty() || font == nullptr) return;
  // Above the icon, the font height is taken off so that the text ends at the icon's top edge.
  const int y = look.below ? icon.bottom + kLabelGap : icon.top - font->GetPixelHeight();
  fonts->DrawTextW(ctx->m_pd3dDevice, icon.left, y, &clip, static_cast<int>(look.font), label.c_str(), -1,
                   look.color);
}
