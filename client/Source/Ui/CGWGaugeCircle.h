// A round dial: image 112 of the UI image list with its unfilled part covered
// by a grey pie that shrinks as the value grows, and image 113 over it.
#pragma once

#include "CGWDrawContext.h"

#include <vector>

class CGWImageSrcManager;

class CGWGaugeCircle {
 public:
  static constexpr int kSegments = 64;

  CGWGaugeCircle();
  virtual ~CGWGaugeCircle() = default;

  void SetValue(int value, int max) { m_nValue = value, m_nMax = max; }
  // Draws into {left, top, right, bottom} from images, the UI system's image source.
  void Draw(CGWDrawContext* ctx, CGWImageSrcManager* images, int left, int top, int right, int bottom) const;

 private:
  // The grey fan over n segments from 12 o'clock anticlockwise; false when a device call failed.
  bool DrawPie(CGWDrawContext* ctx, float cx, float cy, float rx, float ry, int n) const;

  int m_nSegments = kSegments;
  int m_nValue = 0;
  int m_nMax = 1;
  std::vector<float> m_Sin;     // sin(a), a = i x 2 pi / 64, entry 64 repeating entry 0
  std::vector<float> m_NegCos;  // -cos(a)
};
