#include "TextMetrics.h"

namespace layer::browser {

FontMetrics CellTextMetrics::Metrics(int pixelSize) const {
  FontMetrics metrics;
  metrics.ascent = pixelSize - pixelSize / 5;
  metrics.descent = pixelSize / 5;
  metrics.height = metrics.ascent + metrics.descent;
  metrics.xHeight = pixelSize / 2;
  return metrics;
}

int CellTextMetrics::Width(const std::string& utf8, int pixelSize) const {
  int width = 0;
  for (unsigned char c : utf8) {
    if (c < 0x80)
      width += pixelSize / 2;
    else if (c >= 0xC0)
      width += pixelSize;  // a lead byte: one character of several bytes
  }
  return width;
}

const TextMetrics& DefaultMetrics() {
  static const CellTextMetrics metrics;
  return metrics;
}

}  // namespace layer::browser
