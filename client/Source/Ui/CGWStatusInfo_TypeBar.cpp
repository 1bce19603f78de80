/*
 * Lays the status out as a strip of three columns, 132 pixels apart, each with a label, a value
 * text and a gauge. OnUpdate sets the window size from the pending notices, and OnDraw copies the
 * own character's values, limits the trailing ones and then draws the gauges from them. The gauge
 * strips double as the caption for hit tests, and the context menu switches to the box display.
 */
#include "CGWStatusInfo_TypeBar.h"

#include "CActorCl.h"
#include "CGWPtInRect.h"
#include "CGWViewportScope.h"

#include <Sys_CNRect.h>

#include <cmath>
#include <string>

namespace {

constexpr size_t kNameChars = 39;
constexpr uint32_t kFont = 23;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kDeadColor = 0xFFC40000;
constexpr uint32_t kLostColor = 0x64FFFFFF;
constexpr int kWidth = 396;
constexpr int kHeight = 34;
constexpr int kTallHeight = 68;
constexpr int kIconStripWidth = 100;
constexpr int kStripHeight = 32;
constexpr int kLotSize = 16;
constexpr int kGaugeWidth = 120;
constexpr int kLowPercent = 20;
// The three strips' left ends in the client area, each 124 wide.
constexpr int kStripLeft[] = {0, 132, 264};
constexpr int kStripWidth = 124;
constexpr int kStripTop = 24;
constexpr int kStripBottom = 32;

// The whole must not be 0; DrawGauge returns early for such a maximum. Working in doubles keeps
// the product from overflowing.
int Share(double part, double whole, int scale) {
  return static_cast<int>(std::trunc(part / whole * scale));
}

}  // namespace

int CGWStatusInfo_TypeBar::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  // The lot button sits in the lower right corner of the client area as created. The notice strip
  // starts at y = 34, just below the short height, so it comes into view when OnUpdate makes the
  // window 68 high.
  return CreateParts(client.right - client.left - kLotSize, client.bottom - client.top - kLotSize,
                     RECT{0, kHeight, kIconStripWidth, kHeight + kStripHeight});
}

int CGWStatusInfo_TypeBar::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (HandleCommand(code, a, kMenuBox, 0)) return GW_RESULT_HANDLED;
  return CGWBase::OnCommand(code, a, b, c, sender);
}

// Just the three strips, such as x 132 to 255 and y 24 to 31 for the middle one, answer as
// caption; the text rows and the gaps answer none.
int CGWStatusInfo_TypeBar::HitTest(POINT screen) {
  const RECT& c = ClientRectScreen();
  if (!GWPtInRect(c, screen)) return GW_HT_NONE;
  const int x = screen.x - c.left, y = screen.y - c.top;
  for (int left : kStripLeft)
    if (x >= left && x < left + kStripWidth && y >= kStripTop && y < kStripBottom) return GW_HT_CAPTION;
  return GW_HT_NONE;
}

int CGWStatusInfo_TypeBar::OnNcContextMenu(uint32_t, int x, int y) {
  return TrackSwitchMenu(kMenuBox, u"Box", x, y);
}

int CGWStatusInfo_TypeBar::OnUpdate() {
  SetSize(kWidth, HeightForNotices(kHeight, kTallHeight));
  return GW_RESULT_HANDLED;
}

uint32_t CGWStatusInfo_TypeBar::ValueColor(int32_t value, int32_t max) {
  // The full check comes first, so 0 of 0 gets the full colour. With values kept in 0..max by the
  // setters, the division below is then reached only with a positive maximum.
  if (value == max) return 0xFFC8FFD7;
  if (value == 0) return 0xFFC0C0C0;
  return static_cast<double>(value) * 100 / max <= kLowPercent ? 0xFFFFFA78 : kWhite;
}

void CGWStatusInfo_TypeBar::DrawGauge(CGWDrawContext* ctx, int x0, int top, int32_t value, int32_t max,
                                      int32_t shown, uint32_t fillImage, uint32_t gainImage) {
  if (max <= 0) return;
  // The share is truncated and compared with <, while ValueColor uses <= on the exact share: at
  // exactly 20 percent the text changes colour but the gauge keeps its normal images.
  if (Share(value, max, 100) < kLowPercent) {
    fillImage = kImgDanger;
    gainImage = kImgDangerUp;
  }
  const int bottom = top + 4;
  const int fill = Share(value, max, kGaugeWidth);
  // A rise draws the gain image up to the new value and the normal fill over it up to the shown
  // one. With value 80, shown 50 and maximum 100, the fill ends at 60 and the gain shows from 60
  // to 96.
  if (value > shown) {
    if (fill != 0) DrawSkinImage(ctx, gainImage, x0, top, x0 + fill, bottom);
    if (const int disp = Share(shown, max, kGaugeWidth))
      DrawSkinImage(ctx, fillImage, x0, top, x0 + disp, bottom);
    return;
  }
  if (fill != 0) DrawSkinImage(ctx, fillImage, x0, top, x0 + fill, bottom);
  // A fall adds a faint stretch behind the fill: value 50, shown 80 of 100 gives a fill of 60 and
  // 36 lost pixels. The cast comes before the subtraction so that it cannot overflow an int.
  if (const int lost = Share(static_cast<double>(shown) - value, max, kGaugeWidth))
    DrawSkinImage(ctx, fillImage, x0 + fill, top, x0 + fill + lost, bottom, kLostColor);
}

int CGWStatusInfo_TypeBar::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (qvk::CNRect(WindowRect()).IsRectEmpty()) return GW_RESULT_HANDLED;
  RECT visible;
  GetVisibleClientRect(&visible);
  CGWViewportScope scope(ctx, visible);
  std::u16string name;
  // Without an own actor the name is empty and the level and gauges keep their last values.
  if (const CActorCl* own = ReadOwnActor(&name, kNameChars)) m_nLevel = own->GetLevel();
  const RECT& c = ClientRectScreen();
  const int l = c.left, t = c.top;
  int x = l;
  if (m_bLeader != 0) {
    DrawSkinImage(ctx, kImgLeader, l, t + 2, l + 10, t + 12);
    x = l + 14;
  }
  char16_t text[32];
  Format(text, " Lv.%d", m_nLevel);
  // Name and level share the 39 characters, with the name first.
  const std::u16string line = (name + text).substr(0, kNameChars);
  DrawTextAt(ctx, kFont, x, t, line.c_str(), m_nHp == 0 ? kDeadColor : kWhite);
  const int y = t + 12;
  DrawTextAt(ctx, kFont, l, y, u"HP", kWhite);
  Format(text, "%d/%d", m_nHp, m_nHpMax);
  DrawTextRight(ctx, kFont, kFont, l + 124, y, text, ValueColor(m_nHp, m_nHpMax));
  DrawTextAt(ctx, kFont, l + 132, y, u"TP", kWhite);
  Format(text, "%d/%d", m_nTp, m_nTpMax);
  DrawTextRight(ctx, kFont, kFont, l + 256, y, text, ValueColor(m_nTp, m_nTpMax));
  DrawTextAt(ctx, kFont, l + 264, y, u"EXP", kWhite);
  Format(text, "%d%%", ExpShare(100));
  DrawTextRight(ctx, kFont, kFont, l + 388, y, text, kWhite);
  // Has to follow ReadOwnActor and precede the gauges, which rely on shown values no higher than
  // the maximum to stay within their 120 pixels.
  LimitTrailing();
  for (int left : kStripLeft)
    DrawSkinImage(ctx, kImgExpBack, l + left, t + kStripTop, l + left + kStripWidth, t + kStripBottom);
  // The gauges are inset by 2 on each side: 120 x 4 pixels inside a strip of 124 x 8.
  DrawGauge(ctx, l + 2, t + 26, m_nHp, m_nHpMax, m_nDispHp, kImgHpFront, kImgHpUp);
  DrawGauge(ctx, l + 134, t + 26, m_nTp, m_nTpMax, m_nDispTp, kImgTpFront, kImgTpUp);
  if (const int w = ExpShare(kGaugeWidth))
    DrawSkinImage(ctx, kImgExpFront, l + 266, t + 26, l + 266 + w, t + 30);
  return GW_RESULT_HANDLED;
}
