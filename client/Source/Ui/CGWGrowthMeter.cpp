/*
 * Registers three pieces of one image file when the control is created, then draws the bar and,
 * over it, up to three cells whose fill comes from m_nPoints. SetPoints only stores the value; the
 * next draw picks it up.
 */
#include "CGWGrowthMeter.h"

#include "CGWImageSrcManager.h"

#include "Growth/GrowthInfo.h"

namespace {

constexpr char kFile[] = "ui\\image\\grow_00.tga";
constexpr struct {
  uint32_t id;
  RECT src;
} kImages[] = {
    {CGWGrowthMeter::kBarImage, {8, 8, 208, 29}},
    {CGWGrowthMeter::kPartImage, {225, 8, 231, 14}},
    {CGWGrowthMeter::kFullImage, {241, 8, 247, 14}},
};
// The bar's size equals its source rectangle: 208 - 8 = 200 by 29 - 8 = 21.
constexpr int kBarWidth = 200, kBarHeight = 21;
constexpr int kCellX = 9, kCellY = 9, kCellHeight = 6, kCellStep = 61;

}  // namespace

int CGWGrowthMeter::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == int(GW_RESULT_FAIL)) return GW_RESULT_FAIL;
  for (const auto& image : kImages)
    GetImageSrc()->AddImage(image.id, kFile, &image.src, 1.0f, 0xFFFFFFFF, 0, true);
  return GW_RESULT_HANDLED;
}

int CGWGrowthMeter::DrawSkinBackground(CGWDrawContext* ctx) {
  const RECT& visible = VisibleClientRect();
  if (visible.right <= visible.left || visible.bottom <= visible.top) return GW_RESULT_HANDLED;
  const RECT& c = ClientRectScreen();
  CGWImageSrcManager* src = GetImageSrc();
  const RECT bar{c.left, c.top, c.left + kBarWidth, c.top + kBarHeight};
  src->DrawImage(ctx, kBarImage, &bar, nullptr);
  for (int cell = 0; cell < 3; ++cell) {
    const int fill = GrowthCellFill(cell, m_nPoints);
    if (fill == 0) continue;
    // The cells start 9, 70 and 131 pixels from the control's left edge.
    const LONG left = c.left + kCellX + cell * kCellStep, top = c.top + kCellY;
    const RECT part{left, top, left + fill, top + kCellHeight};
    // A completely filled cell has its own image; a partly filled one uses kPartImage, drawn only
    // as wide as the fill.
    src->DrawImage(ctx, fill == kGrowthCellWidth ? kFullImage : kPartImage, &part, nullptr);
  }
  return GW_RESULT_HANDLED;
}
