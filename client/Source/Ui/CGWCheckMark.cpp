/*
 * Draws the face of a box with its caption, for controls that pass themselves in; nothing is kept
 * between calls. Draw takes its measure from BoxSize, so the caption moves along when the skin's
 * box image changes size.
 */
#include "CGWCheckMark.h"

#include "CGWImageSrcManager.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNFont.h>

namespace {

constexpr int kCaptionGap = 4;

}  // namespace

SIZE CGWCheckMark::BoxSize(CGWBase* ctrl) {
  const CGWImageInfo* off = ctrl->GetImageSrc()->GetImageInfo(kOff);
  const int fh = ctrl->GetFontHeight();
  return off != nullptr ? off->SourceSize() : SIZE{fh, fh};
}

void CGWCheckMark::Draw(CGWDrawContext* ctx, CGWBase* ctrl, uint32_t overlay, uint32_t colour) {
  const RECT& client = ctrl->ClientRectScreen();
  const SIZE size = BoxSize(ctrl);
  const RECT box{client.left, client.top, client.left + size.cx, client.top + size.cy};
  CGWImageSrcManager* images = ctrl->GetImageSrc();
  images->DrawImage(ctx, kOff, &box, nullptr);
  if (overlay != 0) images->DrawImage(ctx, overlay, &box, nullptr);
  qvk::CNFont* font = ctrl->GetWindowFont();
  const std::u16string& text = ctrl->Text();
  if (font == nullptr || text.empty()) return;
  const int fh = ctrl->GetFontHeight();
  // Half the height difference centres the caption: a box of 16 and a font of 12 give 2 pixels
  // down, a taller font a negative offset.
  font->DrawTextW(ctx->m_pd3dDevice, client.left + size.cx + kCaptionGap, client.top + (size.cy - fh) / 2,
                  &ctrl->VisibleClientRect(), text.c_str(), int(text.size()), colour);
}
