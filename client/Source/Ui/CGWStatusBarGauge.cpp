/*
 * Draws a horizontal bar into a rectangle: frame pieces first, then a fill scaled to value / max,
 * then the difference to the pending value. DrawFrame returns the height left for the bar, so it
 * runs before the stretches are placed, and a zero maximum leaves just the frame. DrawCharaGauge
 * goes the same way with the default frame and warning settings.
 */
#include "CGWStatusBarGauge.h"

#include "CGWImageSrcManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr uint32_t kGainedColor = 0x64FFFFFF;
constexpr uint32_t kPlainColor = 0xFFFFFFFF;
constexpr int kBorder = 2;
// Beyond every back buffer: a stretch reaching this far draws as one reaching further.
constexpr double kFarOff = 1 << 20;

// The bar image pair {A, B}: A the value, B the lost stretch.
std::pair<uint32_t, uint32_t> BarImages(int barKind, bool warning) {
  // Kind 3 is tested first, so it keeps its own images even in the warning state.
  if (barKind == 3) return {107, 108};
  if (barKind == 4 || warning) return {105, 106};
  return barKind == 1 ? std::pair<uint32_t, uint32_t>{103, 104} : std::pair<uint32_t, uint32_t>{101, 102};
}

// The frame's three pieces; answers the bar height.
int DrawFrame(CGWDrawContext* ctx, CGWImageSrcManager* images, int kind, int l, int t, int r, int b) {
  const int h = b - t;
  if (kind != 0 && kind != 1) return h;
  const uint32_t first = kind == 0 ? 98 : 109;
  const int rightCap = kind == 0 ? 3 : 2;
  const RECT left{l, t, l + kBorder, b}, middle{l + kBorder, t, r - kBorder, b}, right{r - rightCap, t, r, b};
  images->DrawImage(ctx, first, &left, nullptr);
  images->DrawImage(ctx, first + 1, &middle, nullptr);
  images->DrawImage(ctx, first + 2, &right, nullptr);
  return kind == 0 ? h - 5 : h - 4;
}

}  // namespace

void CGWStatusBarGauge::Draw(CGWDrawContext* ctx, CGWImageSrcManager* images, int l, int t, int r,
                             int b) const {
  if (ctx == nullptr || images == nullptr) return;
  const int barHeight = DrawFrame(ctx, images, frameKind, l, t, r, b);
  if (max == 0) return;
  const int w = r - l - 4;
  // Values come from servers: every share is bounded before it becomes an int.
  const double ratio = static_cast<double>(value) / max;
  // Limited as a double, because converting an out-of-range double to int is undefined. With w =
  // 129, value 50 of 200 gives 32.25 and fills 32 pixels.
  const int fw = static_cast<int>(std::clamp(w * ratio, 0.0, static_cast<double>(std::max(w, 0))));
  // Truncated first: 19.9 percent counts as 19 and warns at the default 20, while 20.0 does not.
  const bool warning = warn && std::trunc(ratio * 100) < warnPercent;
  const auto [a, lost] = BarImages(barKind, warning);
  const int x0 = l + kBorder, y0 = t + kBorder, y1 = y0 + barHeight;
  const int ps = static_cast<int>(std::clamp(static_cast<double>(pending) / max * w, -kFarOff, kFarOff));
  const RECT valueRect{x0, y0, x0 + fw, y1};
  if (pending < value) {
    // The lost image covers the whole value and the kept part goes over it, so just the stretch
    // between stays visible.
    images->DrawImage(ctx, lost, &valueRect, nullptr);
    const RECT kept{x0, y0, x0 + ps, y1};
    images->DrawImage(ctx, a, &kept, nullptr);
    return;
  }
  images->DrawImage(ctx, a, &valueRect, nullptr);
  if (pending == value) return;
  const RECT gained{x0 + fw, y0, x0 + ps, y1};
  // The colour stays with the image, so it is set back to plain after the draw; otherwise later
  // draws of it would be tinted.
  images->SetImageColor(a, kGainedColor);
  images->DrawImage(ctx, a, &gained, nullptr);
  images->SetImageColor(a, kPlainColor);
}

void DrawCharaGauge(CGWDrawContext* ctx, CGWImageSrcManager* images, int barKind, int value, int max, int shown,
                    float x, int top) {
  constexpr float kHalfWidth = 32.0f;
  constexpr int kHeight = 8;
  CGWStatusBarGauge gauge;
  gauge.barKind = barKind;
  gauge.SetValues(value, max, shown);
  gauge.Draw(ctx, images, static_cast<int>(x - kHalfWidth), top, static_cast<int>(x + kHalfWidth), top + kHeight);
}
