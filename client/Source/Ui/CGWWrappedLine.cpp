/*
 * Finds one row per call; the caller moves on by length plus break, which can be a row of length
 * 0.
 */
#include "CGWWrappedLine.h"

#include <ZivA_CNFont.h>

#include <algorithm>

bool NextWrappedLine(qvk::CNFont& font, const char16_t* text, size_t remaining, int width,
                     CGWWrappedLine* line) {
  const int fit = font.CountFitW(width, text, int(remaining), 0);
  if (fit < 1) return false;
  *line = {size_t(fit), 0};
  // Looks one character past the fit: "abc\ndef" with three fitting gives length 3, break 1.
  const size_t scan = std::min(size_t(fit) + 1, remaining);
  for (size_t i = 0; i < scan; ++i) {
    if (text[i] == u'\n') {
      *line = {i, 1};
      break;
    }
    if (text[i] == u'\r' && i + 1 < remaining && text[i + 1] == u'\n') {
      *line = {i, 2};
      break;
    }
  }
  return true;
}
