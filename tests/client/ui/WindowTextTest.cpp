// The window object's text helpers with a font of fixed cells (8 pixels a
// Latin letter, 16 high): the font height, placing a text in a box by its
// alignment, cutting it with "...", the bounded copies and the formatted append.
#include "CellFont.h"
#include "UiTestWindows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string Str(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// Term runs in TearDown, while m_window and m_fonts still exist. A test that creates another
// window as a local calls Term itself before that local goes out of scope, so Term has to bear a
// second call.
class WindowText : public ::testing::Test, public uitest::UiFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.Create(&Ui(), nullptr, 0, 0, 100, 100, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
  }
  void TearDown() override { Ui().Term(); }

  uitest::CellFontGame m_fonts;
  CGWBase m_window;
};

TEST_F(WindowText, FontHeightOfTheWindowFontOr12WithoutIt) {
  EXPECT_EQ(m_window.GetFontHeight(), 16);
  Ui().SetMetric(GWM_DEFAULT_FONT, 99);  // no such font
  CGWBase other;
  ASSERT_TRUE(other.Create(&Ui(), nullptr, 0, 0, 10, 10, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
  EXPECT_EQ(other.GetFontHeight(), 12);
  RECT rc;
  const RECT box{10, 20, 110, 44};
  // An align of 0 centres: the middle of 10 to 110 is 60, and (24 - 12) / 2 = 6 puts the top at
  // 26.
  EXPECT_EQ(other.CalcTextRect(&rc, &box, u"abc", 3, 0), 0);
  EXPECT_EQ(Str(rc), "60,26,60,38");  // no width, 12 high, centred
  Ui().Term();
}

TEST_F(WindowText, CalcTextRectPlacesByAlignmentInTheBoxLessTheMargin) {
  // The box {10, 20, 110, 44} less the margin of 4 runs from 14 to 106 (92 wide); (24 - 16) / 2 = 4 down.
  const RECT box{10, 20, 110, 44};
  const std::u16string twelve(12, u'x');  // 96 wide: 11 fit in 92
  const struct {
    const char* name;
    std::u16string text;
    int len;
    uint32_t align;
    // Right alignment keeps the width of 92 and moves both edges by 92 - 24 = 68, so 14 becomes 82
    // and 106 becomes 174. Centring shrinks the rectangle to the text: 14 + (92 - 24) / 2 = 48,
    // then 24 wide and 16 high.
    std::string rect;
    // In the two rows that are too wide this is the length as passed less the 11 characters that
    // fit: 12 - 11 = 1, and -1 - 11 = -12.
    int answer;
  } rows[] = {
      {"left", u"abc", 3, GW_TEXT_LEFT, "14,24,106,44", 0},
      {"left wins over right", u"abc", 3, GW_TEXT_LEFT | GW_TEXT_RIGHT, "14,24,106,44", 0},
      {"right: moved to end at the right edge", u"abc", 3, GW_TEXT_RIGHT, "82,24,174,44", 0},
      {"right, too wide: the characters that do not fit", twelve, 12, GW_TEXT_RIGHT, "14,24,106,44", 1},
      {"right, too wide, the whole text as -1", twelve, -1, GW_TEXT_RIGHT, "14,24,106,44", -12},
      {"centred: the text's own size", u"abc", 3, 0, "48,24,72,40", 0},
      {"other bits centre too", u"abc", 3, 0x2000, "48,24,72,40", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RECT rc{};
    EXPECT_EQ(m_window.CalcTextRect(&rc, &box, row.text.c_str(), row.len, row.align), row.answer);
    EXPECT_EQ(Str(rc), row.rect);
  }
}

TEST_F(WindowText, EllipsizeCutsToTheWidthWithDotsAnd127Characters) {
  // The dots take 3 * 8 = 24. A width of 47 leaves 23, room for two letters; 50 leaves 26, room
  // for three. Below 24 the dots are still written whole, so the result can be wider than asked.
  const struct {
    const char* name;
    const char16_t* text;
    int width;
    std::u16string out;
  } rows[] = {
      {"fits", u"abcdef", 48, u"abcdef"},
      {"one pixel short", u"abcdef", 47, u"ab..."},
      {"as many as fit beside the dots", u"abcdefg", 50, u"abc..."},
      {"a full-width text", u"漢字漢字", 50, u"漢..."},
      {"none fits", u"abcdef", 20, u"..."},
      {"narrower than the dots", u"abcdef", 0, u"..."},
      {"null", nullptr, 10, u""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Filled beforehand, so the null row shows that the output is emptied and not left as it was.
    std::u16string out = u"old";
    m_window.EllipsizeText(&out, row.text, row.width, nullptr);
    EXPECT_EQ(out, row.out);
  }
  // 200 letters are 1600 wide and fit in 10000, so here the character limit does the cutting, and
  // no dots are added.
  const std::u16string long200(200, u'a');
  std::u16string out;
  m_window.EllipsizeText(&out, long200.c_str(), 10000, nullptr);
  EXPECT_EQ(out, std::u16string(127, u'a'));
  // A font given measures instead of the window font.
  m_window.EllipsizeText(&out, u"abcdefg", 50, m_fonts.m_pFont);
  EXPECT_EQ(out, u"abc...");
}

TEST_F(WindowText, CopiesStayInside128CharactersAndTheFormattedAppendInsideItsBuffer) {
  char16_t buf[GW_TEXT_BUF];
  const std::u16string long200(200, u'b');
  CGWBase::CopyText(buf, long200.c_str());
  EXPECT_EQ(std::u16string(buf), std::u16string(127, u'b'));
  CGWBase::CopyText(buf, nullptr);
  EXPECT_EQ(std::u16string(buf), u"");
  CGWBase::CopyText(buf, std::u16string(120, u'c').c_str());
  // 120 + 10 would pass the limit of 127, so 7 characters are taken.
  CGWBase::AppendText(buf, u"0123456789");
  EXPECT_EQ(std::u16string(buf), std::u16string(120, u'c') + u"0123456");
  CGWBase::CopyTextN(buf, u"abcdef", 4);
  EXPECT_EQ(std::u16string(buf), u"abcd");
  CGWBase::CopyTextN(buf, long200.c_str(), 500);
  EXPECT_EQ(std::u16string(buf).size(), 127u);

  char text[8] = "ab";
  // The size is that of the whole buffer: 8 less the 2 in use and the terminator leaves room for 5
  // of the 8 formatted characters.
  CGWBase::AppendFormat(text, sizeof text, "%d-%s", 12345, "xy");
  EXPECT_STREQ(text, "ab12345");  // the terminator stays inside the 8 bytes
  char empty[16] = "";
  CGWBase::AppendFormat(empty, sizeof empty, "%d-%s", 12345, "xy");
  EXPECT_STREQ(empty, "12345-xy");
  char none[4] = "q";
  // With size 0 nothing is written, not even a terminator.
  CGWBase::AppendFormat(none, 0, "%d", 7);
  EXPECT_STREQ(none, "q");
}

}  // namespace
