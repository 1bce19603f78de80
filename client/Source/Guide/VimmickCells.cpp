/*
 * Turns the text cells of a row into numbers and 8-bit names. The row readers fetch a cell through
 * Text, where a column past the end gives an empty text, and hand it to the two converters; an
 * empty text reads as the number 0.
 */
#include "VimmickCells.h"

#include <Bas_GNStr.h>

#include <algorithm>
#include <limits>

namespace VimmickCells {

namespace {
constexpr size_t kMaxNarrow = 259;
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
}  // namespace

int32_t ParseInt(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool bNegative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) bNegative = text[i++] == u'-';
  int64_t value = 0;
  // Holding the value at one past the largest keeps long digit runs from overflowing, yet leaves
  // room for -2147483648, whose digits exceed the positive range by one.
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - u'0'), kMax + 1);
  value = bNegative ? -value : value;
  return static_cast<int32_t>(std::clamp(value, kMin, kMax));
}

std::string ToNarrow(const std::u16string& text) {
  std::string narrow = qvk::NToString(text);
  return narrow.size() > kMaxNarrow ? std::string() : narrow;
}

int32_t Add(int32_t a, int32_t b) {
  // Summed in 64 bits, so 2147483647 + 1 stays 2147483647 instead of wrapping.
  return static_cast<int32_t>(std::clamp(int64_t(a) + int64_t(b), kMin, kMax));
}

std::u16string Text(const std::vector<std::u16string>& row, size_t c) {
  return c < row.size() ? row[c] : std::u16string();
}

int32_t Int(const std::vector<std::u16string>& row, size_t c) {
  return ParseInt(Text(row, c));
}

std::string Narrow(const std::vector<std::u16string>& row, size_t c) {
  return ToNarrow(Text(row, c));
}

}  // namespace VimmickCells
