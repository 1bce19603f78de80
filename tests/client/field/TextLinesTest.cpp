// Texts cut into lines and measured wrapped with a font of fixed cells (8
// pixels for ASCII, 16 for Japanese, 16 high).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/CellFont.h"
#include "TextLines.h"

namespace {

using Lines = std::vector<std::u16string>;

TEST(TextLinesTest, LineBreaksEndLines) {
  struct Case {
    std::u16string text;
    int32_t length;
    Lines lines;
  } cases[] = {
      {u"ab\ncd", -1, {u"ab", u"cd"}},
      {u"ab\r\ncd", -1, {u"ab", u"cd"}},
      {u"ab\n", -1, {u"ab"}},
      {u"\nab", -1, {u"", u"ab"}},
      {u"a\n\nb", -1, {u"a", u"", u"b"}},
      {u"a\rb", -1, {u"a\rb"}},
      {u"ab\r", -1, {u"ab\r"}},
      {u"\r\n", -1, {u""}},
      {u"", -1, {}},
      {std::u16string(u"ab\0cd", 5), 5, {u"ab"}},
      {u"abcd", 2, {u"ab"}},
      {u"ab\ncd", 3, {u"ab"}},
      {u"はい\r\nいいえ", -1, {u"はい", u"いいえ"}},
  };
  for (const Case& c : cases) {
    Lines lines{u"old"};
    SplitTextLines(lines, c.text.c_str(), c.length);
    EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.text) << " " << c.length;
  }
  Lines lines{u"old"};
  SplitTextLines(lines, nullptr, -1);
  EXPECT_TRUE(lines.empty());
}

struct Size {
  int32_t width, height;
  bool operator==(const Size&) const = default;
};

void PrintTo(const Size& size, std::ostream* out) {
  *out << size.width << "x" << size.height;
}

Size Measure(const std::u16string& text, int32_t wrap, int32_t style = 0,
             int32_t font = uitest::kCellFontID) {
  Size size{-1, -1};
  MeasureWrappedText(text.c_str(), -1, font, style, wrap, &size.width, &size.height);
  return size;
}

// Wrapped at its exact width a text takes one row; one pixel less moves its
// last character to a second row.
TEST(TextLinesTest, RowsWrapAtTheWidth) {
  uitest::CellFontGame fonts;
  struct Case {
    std::u16string text;
    int32_t wrap;
    Size size;
  } cases[] = {
      {u"abcdef", 48, {48, 16}}, {u"abcdef", 47, {40, 32}}, {u"あいう", 48, {48, 16}},
      {u"あいう", 47, {32, 32}}, {u"aあb", 32, {32, 16}},   {u"aあb", 31, {24, 32}},
      {u"あ", 10, {16, 16}},     {u"ああ", 10, {16, 32}},   {u"abc\nabcdef", 100, {48, 32}},
      {u"a\n\nb", 100, {8, 48}}, {u"", 100, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Measure(c.text, c.wrap), c.size) << testing::PrintToString(c.text) << c.wrap;
  // The style reaches the font: here the spacing between characters.
  EXPECT_EQ(Measure(u"abc", 28, 2), (Size{28, 16}));
  EXPECT_EQ(Measure(u"abc", 27, 2), (Size{18, 32}));
  EXPECT_EQ(Measure(u"abc", 100, 0, 99), (Size{0, 0})) << "no font under the id";
  MeasureWrappedText(u"abc", -1, uitest::kCellFontID, 0, 100, nullptr, nullptr);
}

}  // namespace
