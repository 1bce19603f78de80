// Cutting a text into the rows a font draws at a width: a row ends at its
// first LF or CR LF, else after the characters that fit, and a LF or CR LF
// right behind those is taken with the row so it makes no empty row.
#pragma once

#include <cstddef>

namespace qvk {
class CNFont;
}

struct CGWWrappedLine {
  // Characters of the row, and the line break after them (0, 1 or 2).
  size_t m_nLength = 0;
  size_t m_nBreak = 0;
};

// The row at the start of the text; false when not one character fits.
bool NextWrappedLine(qvk::CNFont& font, const char16_t* text, size_t remaining, int width,
                     CGWWrappedLine* line);
