/*
 * Draws a text wrapped to the window's width, or cut to a single line with an ellipsis, over an
 * optional plate, image or plain colour. DrawSkinBackground paints what lies behind; OnDraw splits
 * the text into lines and hands them to DrawLine, which aligns and draws them. OnDraw clears
 * m_bLineDrawn at the start of a pass and DrawLine sets it, so that the one-line style draws once
 * per pass.
 */
#include "CGWStaticText.h"

#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "CGWWrappedLine.h"

#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr uint32_t kPlateText = 0xFFFFFFFF;
constexpr uint32_t kPlateLeft = 91, kPlateMiddle = 92, kPlateRight = 93;
constexpr int kPlateCap = 8;
constexpr uint32_t kOwnImage = 1;
constexpr size_t kOneLineMax = 128;
constexpr char16_t kEllipsis[] = u"...";

int Width(qvk::CNFont& font, const char16_t* text, size_t length) {
  int w = 0;
  font.GetTextExtentW(text, int(length), 0, &w, nullptr);
  return w;
}

}  // namespace

bool CGWStaticText::PreCreateWindow(CGWCreateParams* params) {
  params->m_dwStyle |= GWS_MOUSETRANSPARENT;
  return true;
}

void CGWStaticText::SetTextColor(uint32_t argb) {
  // The plate style replaces the caller's colour with white. It is checked here and not while
  // drawing, so a later change of style does not alter the stored colour.
  m_dwTextColor = (GetExStyle() & GWS_EX_ST_PLATE) ? kPlateText : argb;
}

void CGWStaticText::SetTextAndColor(const char16_t* text, uint32_t argb) {
  SetTextColor(argb);
  SetText(text);
}

bool CGWStaticText::DrawArea(RECT* client, RECT* visible) const {
  *client = ClientRectScreen();
  GetVisibleClientRect(visible);
  // Client is the full area that positions are computed from, visible the part that drawing is
  // clipped to; an empty one of either means there is nothing to draw.
  return !qvk::CNRect(*client).IsRectEmpty() && !qvk::CNRect(*visible).IsRectEmpty();
}

int CGWStaticText::DrawSkinBackground(CGWDrawContext* ctx) {
  RECT client, visible;
  if (ctx == nullptr || GetUISystem() == nullptr || !DrawArea(&client, &visible)) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  const bool plate = (GetExStyle() & GWS_EX_ST_PLATE) != 0;
  if (plate) {
    CGWImageSrcManager* ui = GetUISystem()->GetImageSrc();
    // The caps are 8 wide and the middle fills the rest: 84 of a 100 pixel window.
    const RECT left{client.left, client.top, client.left + kPlateCap, client.bottom};
    const RECT right{client.right - kPlateCap, client.top, client.right, client.bottom};
    const RECT middle{left.right, client.top, right.left, client.bottom};
    ui->DrawImage(ctx, kPlateLeft, &left, nullptr);
    ui->DrawImage(ctx, kPlateRight, &right, nullptr);
    ui->DrawImage(ctx, kPlateMiddle, &middle, nullptr);
  }
  RECT back = BackgroundRect();
  // The window's own image takes precedence over the back colour and is drawn over a plate too.
  // The colour is filled only without a plate and when its alpha is not 0.
  if (HasImageSrc() && GetImageSrc()->HasImage(kOwnImage))
    GetImageSrc()->DrawImage(ctx, kOwnImage, &back, nullptr);
  else if (!plate && (m_dwBackColor >> 24) != 0)
    GetUISystem()->GetRenderSet()->FillRect(ctx, &back, m_dwBackColor);
  return GW_RESULT_HANDLED;
}

int CGWStaticText::OnDraw(CGWDrawContext* ctx, uint32_t) {
  RECT client, visible;
  if (ctx == nullptr || GetUISystem() == nullptr || !DrawArea(&client, &visible)) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  qvk::CNFont* font = GetWindowFont();
  const int width = client.right - client.left;
  const std::u16string& text = Text();
  if (font == nullptr || width <= 0 || text.empty()) return GW_RESULT_HANDLED;
  m_bLineDrawn = false;
  int lineHeight = 0;
  font->GetTextExtentW(text.c_str(), int(text.size()), 0, nullptr, &lineHeight);
  int y = client.top;
  // Centres the first line only; further lines follow below it. A height of 40 and a line height
  // of 12 put it 20 - 6 = 14 below the top.
  if (GetExStyle() & GWS_EX_ST_VCENTER) y = client.top + (client.bottom - client.top) / 2 - lineHeight / 2;
  for (size_t pos = 0; pos < text.size(); y += lineHeight) {
    const char16_t* p = text.c_str() + pos;
    CGWWrappedLine line;
    if (!NextWrappedLine(*font, p, text.size() - pos, width, &line)) break;
    // DrawLine also gets the unwrapped text from this point on, which the one-line style cuts for
    // itself. An empty line draws nothing but still moves y down.
    if (line.m_nLength > 0) DrawLine(ctx, std::u16string(p, line.m_nLength), p, client.left, width, y);
    // The break characters are skipped along with the line, so they are neither drawn nor measured
    // again.
    pos += line.m_nLength + line.m_nBreak;
  }
  return GW_RESULT_HANDLED;
}

void CGWStaticText::DrawLine(CGWDrawContext* ctx, const std::u16string& line, const char16_t* rest, int left,
                             int width, int y) {
  qvk::CNFont& font = *GetWindowFont();
  CGWRenderSet* set = GetUISystem()->GetRenderSet();
  const int lineWidth = Width(font, line.c_str(), line.size());
  const uint32_t ex = GetExStyle();
  int x = left + (width - lineWidth) / 2;
  // Right wins when both alignment bits are set; with neither the line stays centred.
  if (ex & GWS_EX_ST_RIGHT)
    x = left + width - lineWidth;
  else if (ex & GWS_EX_ST_LEFT)
    x = left;
  if (!(ex & GWS_EX_ST_ONELINE)) {
    set->DrawText(ctx, x, y, GetFontID(), line.c_str(), m_dwTextColor);
    return;
  }
  // Taken from the unwrapped rest, so the line can be filled up to the ellipsis instead of ending
  // at a word wrap. At most 128 characters are measured.
  std::u16string cut(rest, std::min(kOneLineMax, std::char_traits<char16_t>::length(rest)));
  if (Width(font, cut.c_str(), cut.size()) > width) {
    // With a width of 100 and an ellipsis of 12, the text gets 88. If nothing fits, the ellipsis
    // stands alone.
    const int room = width - Width(font, kEllipsis, std::size(kEllipsis) - 1);
    const int keep = room > 0 ? font.CountFitW(room, cut.c_str(), int(cut.size()), 0) : 0;
    cut = cut.substr(0, size_t(std::max(keep, 0))) + kEllipsis;
  }
  // OnDraw calls this for the later wrapped lines as well; the flag keeps them from being drawn.
  if (!m_bLineDrawn) set->DrawText(ctx, x, y, GetFontID(), cut.c_str(), m_dwTextColor);
  m_bLineDrawn = true;
}
