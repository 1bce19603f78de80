/*
 * Builds the glyph tables of all the image fonts at the first request and hands out pointers into
 * them. The helpers add glyphs as code, left, top, right and bottom; those that take x by
 * reference move it on, so successive calls continue one row. BuildTables ends each table with the
 * zero entry by which a reader finds the end. The tables stay unchanged afterwards, so the
 * pointers remain good while the program runs.
 */
#include "ImageFontGlyphs.h"

#include <map>
#include <vector>

namespace {

using Table = std::vector<qvk::t_PropFontChar>;

struct Run {
  char16_t code;
  int width;
};

// Glyphs side by side from x, all of one row.
void AddRuns(Table& table, int& x, int top, int bottom, std::initializer_list<Run> runs) {
  for (const Run& run : runs) {
    table.push_back({static_cast<uint16_t>(run.code), x, top, x + run.width, bottom});
    x += run.width;
  }
}

// "1" to "9" at x1 + step (d - 1), then "0" at x0.
void AddDigitRow(Table& table, int x1, int step, int x0, int top, int width, int height) {
  // With x1 8, step 24 and width 16, "3" covers 56 to 72. The step may exceed the width, which
  // leaves a gap between glyphs.
  for (int d = 1; d <= 9; ++d) {
    const int x = x1 + step * (d - 1);
    table.push_back({static_cast<uint16_t>(u'0' + d), x, top, x + width, top + height});
  }
  table.push_back({u'0', x0, top, x0 + width, top + height});
}

void AddDigitRuns(Table& table, int& x, int top, int bottom, int width) {
  for (char16_t c = u'0'; c <= u'9'; ++c) {
    table.push_back({static_cast<uint16_t>(c), x, top, x + width, bottom});
    x += width;
  }
}

Table Font11() {
  Table t;
  int x = 8;
  // The ten digits move x from 8 to 108, where the slash starts; a changed width shifts the glyphs
  // after it.
  AddDigitRuns(t, x, 8, 22, 10);
  AddRuns(t, x, 8, 22,
          {{u'/', 8},
           {u'!', 7},
           {u'?', 10},
           {u'%', 15},
           {u'+', 12},
           {u'-', 10},
           {u'x', 12},
           {u'÷', 12},
           {u' ', 7}});
  return t;
}

Table Font12() {
  Table t;
  int x = 8;
  // "L" comes before the digits here, so "0" starts at 18.
  AddRuns(t, x, 32, 46, {{u'L', 10}});
  AddDigitRuns(t, x, 32, 46, 10);
  AddRuns(t, x, 32, 46, {{u'/', 8}, {u'!', 7}, {u'?', 10}, {u'%', 15}, {u'+', 12}, {u'-', 10}, {u' ', 7}});
  return t;
}

Table Font13() {
  Table t;
  int x = 8;
  AddDigitRuns(t, x, 47, 59, 8);
  AddRuns(t, x, 47, 59, {{u'/', 6}, {u' ', 6}});
  return t;
}

Table Font17() {
  Table t;
  int x = 8;
  AddDigitRuns(t, x, 189, 209, 15);
  // "M" lies outside the digits' row, so its rectangle is given outright.
  t.push_back({u'M', 102, 159, 145, 177});
  return t;
}

Table Font19() {
  Table t;
  for (int d = 0; d <= 9; ++d) {
    // Two rows, 0 to 5 above 6 to 9: "7" is column 1 of the second, from (49, 58) to (73, 98).
    const int column = d < 6 ? d : d - 6;
    const int top = d < 6 ? 8 : 58;
    const int x = 9 + 40 * column;
    t.push_back({static_cast<uint16_t>(u'0' + d), x, top, x + 24, top + 40});
  }
  return t;
}

Table StatusDigits(int top, bool percent) {
  Table t;
  AddDigitRow(t, 8, 24, 224, top, 16, 24);
  // The place is fixed right below digits whose top is 208 (208 + 24 = 232), so the flag suits
  // that row only.
  if (percent) t.push_back({u'%', 8, 232, 24, 256});
  return t;
}

Table LargeStatusDigits(int top) {
  Table t;
  AddDigitRow(t, 260, 24, 476, top, 20, 32);
  return t;
}

std::map<int32_t, Table> BuildTables() {
  std::map<int32_t, Table> tables{{11, Font11()},
                                  {12, Font12()},
                                  {13, Font13()},
                                  {17, Font17()},
                                  {19, Font19()},
                                  {25, StatusDigits(112, false)},
                                  {26, StatusDigits(136, false)},
                                  {27, StatusDigits(160, false)},
                                  {28, StatusDigits(184, false)},
                                  {29, StatusDigits(208, true)},
                                  {30, StatusDigits(0, false)},
                                  {31, LargeStatusDigits(48)},
                                  {32, LargeStatusDigits(168)},
                                  {33, LargeStatusDigits(128)}};
  // The end entry must come last: glyphs added after it would not be reached.
  for (auto& entry : tables) entry.second.push_back({0, 0, 0, 0, 0});
  return tables;
}

}  // namespace

const qvk::t_PropFontChar* GetImageFontGlyphs(int32_t nFontId) {
  static const std::map<int32_t, Table> tables = BuildTables();
  const auto found = tables.find(nFontId);
  return found == tables.end() ? nullptr : found->second.data();
}
