/*
 * Draws a three-part skin strip into a rectangle, and uses the same routine to cover a window's
 * caption bar.
 */
#include "CaptionStrip.h"

#include "CGWBase.h"
#include "CGWMetrics.h"
#include "CGWUISystem.h"
#include "CGWUiSkinManager.h"

void DrawSkinStrip(const CGWUiSkinManager& skin, CGWImageSrcManager* images, uint32_t firstId, const RECT& rc,
                   CGWDrawContext* ctx) {
  skin.DrawPart(images, firstId, RECT{rc.left, rc.top, rc.left + kStripCapWidth, rc.bottom}, ctx);
  // The middle part takes what the two caps of 8 leave: 84 pixels of a strip 100 wide.
  skin.DrawPart(images, firstId + 1, RECT{rc.left + kStripCapWidth, rc.top, rc.right - kStripCapWidth, rc.bottom},
                ctx);
  skin.DrawPart(images, firstId + 2, RECT{rc.right - kStripCapWidth, rc.top, rc.right, rc.bottom}, ctx);
}

void DrawCaptionStrip(CGWBase& wnd, const CGWUiSkinManager& skin, uint32_t firstId, CGWDrawContext* ctx) {
  const RECT& w = wnd.WindowRect();
  // Without a UI system the height is 0 and the strip is empty.
  const int h = wnd.GetUISystem() != nullptr ? wnd.GetUISystem()->GetMetric(GWM_CAPTION_H) : 0;
  DrawSkinStrip(skin, wnd.GetImageSrc(), firstId, RECT{w.left, w.top, w.right, w.top + h}, ctx);
  // The text comes last because the strip has just painted over it.
  wnd.DrawCaptionText(ctx, &w);
}
