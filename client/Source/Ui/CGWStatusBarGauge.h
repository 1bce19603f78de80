// A bar of the UI image list's status-bar pieces drawn by a window into a
// rectangle of its own: a frame, a low-value warning look and a pending value
// shown as a lost or a gained stretch.
#pragma once

#include "CGWDrawContext.h"

class CGWImageSrcManager;

struct CGWStatusBarGauge {
  void Reset() { *this = CGWStatusBarGauge{}; }
  void SetValues(int v, int m, int p) { value = v, max = m, pending = p; }
  void SetParams(int frame, int bar, bool warnOn, int percent, int v, int m, int p) {
    frameKind = frame, barKind = bar, warn = warnOn, warnPercent = percent;
    SetValues(v, m, p);
  }
  // Draws into {left, top, right, bottom} from images, the UI system's image source.
  void Draw(CGWDrawContext* ctx, CGWImageSrcManager* images, int left, int top, int right, int bottom) const;

  int value = 0;
  int max = 0;
  int pending = 0;  // below value: the stretch between shows as lost; above: as gained
  bool warn = true;
  int warnPercent = 20;  // the warning look while trunc(value / max x 100) is below it
  int frameKind = 0;     // 0 and 1: two frames; other: none
  int barKind = 0;
};

// The gauge over a character: 64 x 8 centred on x, the status value
// against its maximum with the shown value trailing it.
void DrawCharaGauge(CGWDrawContext* ctx, CGWImageSrcManager* images, int barKind, int value, int max, int shown,
                    float x, int top);

using CGWGaugeBar = CGWStatusBarGauge;
