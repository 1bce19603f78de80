// The sizes, colours and timings that every window and control reads.
#pragma once

#include <cstdint>

// Metric indexes named by the window object.
enum GWMetric {
  GWM_BORDER_W = 1,
  GWM_BORDER_H = 2,
  GWM_SCREEN_W = 3,
  GWM_SCREEN_H = 4,
  GWM_VSCROLL_W = 5,
  GWM_HSCROLL_H = 6,
  GWM_INNER_W = 9,
  GWM_INNER_H = 10,
  GWM_BAR_W = 17,  // width of a vertical scroll bar in the client area
  GWM_BAR_H = 18,  // height of a horizontal one
  GWM_STATUSBAR_H = 22,
  GWM_CAPTION_H = 24,
  GWM_FACESTRIP_H = 29,
  GWM_TEXT_MARGIN = 44,
  GWM_DEFAULT_FONT = 45,
  GWM_SCROLL_REPEAT_DELAY = 63,
  GWM_SCROLL_REPEAT_INTERVAL = 64,
  GWM_BUTTON_REPEAT_DELAY = 65,
  GWM_BUTTON_REPEAT_INTERVAL = 66,
  GWM_CENTER_X = 67,
  GWM_CENTER_Y = 68,
  GWM_CENTER_H = 69,
  GWM_CENTER_W = 70,
};

class CGWMetrics {
 public:
  static constexpr int kCount = 71;

  // The screen size comes from the graphics device.
  CGWMetrics(int screenW, int screenH);
  virtual ~CGWMetrics() = default;

  int GetMetric(int index) const { return (index >= 0 && index < kCount) ? m_nMetric[index] : 0; }
  void SetMetric(int index, int value);

  int m_nMetric[kCount];
};
