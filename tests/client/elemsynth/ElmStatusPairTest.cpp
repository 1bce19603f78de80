// The status window's elemental page: each row's values read from the own
// character's status record as they draw ("%+d", held to -100..100, green at
// +100 and red at -100), and the bars on the gauge, 80 pixels each way.
#include "SynthesisFixture.h"

#include "CActorManagerCl.h"
#include "CCharaStatus.h"
#include "CGWElmStatus.h"
#include "CGWPlayWindows.h"
#include "CGWStatusWnd.h"
#include "CGameContextCl.h"

#include <cstring>

namespace {

using namespace synthtest;

// The status record stores 32-bit words, so a float goes in as its bit pattern. Copying with
// memcpy avoids reading the float through a pointer of another type.
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

class ElmStatusPairTest : public SynthesisTest {
 protected:
  // GetPlayWindow's result is cast to the status window's own class; a null result stops the test
  // before any page is touched.
  void SetUp() override {
    SynthesisTest::SetUp();
    status = dynamic_cast<CGWStatusWnd*>(Context()->m_pUIManager->GetPlayWindow(kWndStatus));
    ASSERT_NE(status, nullptr);
  }
  // Value of the status record's element n (water, wind, fire, earth, ice, thunder, light, dark).
  void SetValue(int n, float v) {
    // n follows the order of the record, which differs from the order of the rows: thunder is 5
    // here but element 1 on the page, and wind is 1 here but element 4 there.
    Context()->m_pActorManager->GetOwnActor()->GetStatus().SetWord(kFirstElementWord + n, Bits(v));
  }
  CGWStatusWnd* status = nullptr;
};

// The fraction is dropped toward zero, so -0.9 shows 0 and -37.9 shows -37, not -38. Values beyond
// the range, such as 250.7 and -1000, stop at 100 and -100.
TEST(ElementDisplayValue, TruncatesTowardZeroAndHoldsToAHundred) {
  CCharaStatus record;
  const struct {
    float value;
    int shown;
  } cases[] = {{250.7f, 100}, {-0.9f, 0}, {-100.0f, -100}, {37.5f, 37}, {-37.9f, -37}, {-1000.0f, -100}};
  for (const auto& c : cases) {
    record.SetWord(kFirstElementWord, Bits(c.value));  // water
    EXPECT_EQ(ElementDisplayValue(record, 0), c.shown) << c.value;
  }
  record.SetWord(kFirstElementWord + 5, Bits(12.0f));  // thunder, the row's element 1
  EXPECT_EQ(ElementDisplayValue(record, 1), 12);
  // Elements run from 0 to 7; an index on either side gives 0 and must not read a neighbouring
  // word.
  EXPECT_EQ(ElementDisplayValue(record, 8), 0);
  EXPECT_EQ(ElementDisplayValue(record, -1), 0);
}

// Row k holds elements 2k on side 0 and 2k + 1 on side 1, and the icons follow the same count from
// 5500. Row 1 therefore has fire and ice with icons 5502 and 5503.
TEST_F(ElmStatusPairTest, TheRowsShowTheirElementsAndOnlyTheFirstTheScale) {
  CGWElmStatus& page = status->ElementalPage();
  const char16_t* captions[8] = {u"水属性", u"雷属性", u"火属性", u"氷属性", u"風属性", u"地属性", u"光属性", u"闇属性"};
  for (int k = 0; k < 4; ++k) {
    CGWElmStatusPair& row = page.Row(k);
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(row.Element(side), 2 * k + side);
      EXPECT_EQ(row.IconId(side), 5500u + 2 * k + side);
      EXPECT_EQ(TextOf(row.NameText(side)), captions[2 * k + side]);
    }
    EXPECT_EQ(row.m_bShowScale, k == 0 ? 1 : 0);
  }
  page.Row(1).SetElement(0, 9);
  EXPECT_EQ(page.Row(1).Element(0), 9);
  EXPECT_EQ(page.Row(1).IconId(0), 5502u) << "an element outside the table keeps the icon";
}

TEST_F(ElmStatusPairTest, DrawingWritesTheValuesAndPutsTheBarsEitherSideOfTheCentre) {
  SetValue(0, 250.7f);   // water: +100, right
  SetValue(5, -100.0f);  // thunder: -100, left
  SetValue(2, 37.5f);    // fire: +37, 29 pixels
  // The value texts are written as the page draws, so it must be shown, selected and drawn by
  // Shown() before any text or pixel is read.
  status->ShowWindow(GW_SW_NORMAL);
  status->SelectPage(1);
  const std::vector<uint32_t> frame = Shown();
  ASSERT_EQ(frame.size(), 800u * 600u);
  CGWElmStatusPair& row0 = status->ElementalPage().Row(0);
  CGWElmStatusPair& row1 = status->ElementalPage().Row(1);
  EXPECT_EQ(TextOf(row0.ValueText(0)), u"+100");
  EXPECT_EQ(row0.ValueText(0).GetTextColor(), CGWElmStatusPair::kMaxColor);
  EXPECT_EQ(TextOf(row0.ValueText(1)), u"-100");
  EXPECT_EQ(row0.ValueText(1).GetTextColor(), CGWElmStatusPair::kMinColor);
  EXPECT_EQ(TextOf(row1.ValueText(0)), u"+37");
  EXPECT_EQ(row1.ValueText(0).GetTextColor(), CGWElmStatusPair::kTextColor);
  // Ice was given no value; zero still carries the plus sign of the format.
  EXPECT_EQ(TextOf(row1.ValueText(1)), u"+0");

  const RECT g = row0.GaugeRect();
  EXPECT_EQ(g.right - g.left, 168);
  EXPECT_EQ(g.bottom - g.top, 16);
  EXPECT_EQ(g.left, row0.ValueText(0).WindowRect().right + 28);
  const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; };
  // A lead of 40 between the two channels decides the colour, so shading inside the bar does not
  // matter but grey or white does not count.
  const auto blue = [](uint32_t c) { return (c & 0xFF) > ((c >> 16) & 0xFF) + 40; };
  const auto red = [](uint32_t c) { return ((c >> 16) & 0xFF) > (c & 0xFF) + 40; };
  // Side 0's bar runs right of the centre on the upper half, side 1's left on the lower.
  EXPECT_TRUE(blue(at(g.left + 82 + 40, g.top + 4))) << std::hex << at(g.left + 82 + 40, g.top + 4);
  // Two pixels short of the full 80, so a bar that stops early is caught.
  EXPECT_TRUE(blue(at(g.left + 82 + 78, g.top + 4)));
  EXPECT_FALSE(blue(at(g.left + 40, g.top + 4))) << "nothing left of the centre for side 0";
  EXPECT_TRUE(red(at(g.left + 81 - 40, g.top + 12))) << std::hex << at(g.left + 81 - 40, g.top + 12);
  EXPECT_FALSE(red(at(g.left + 82 + 40, g.top + 12)));
  const RECT g1 = row1.GaugeRect();
  // 37 of 100 on 80 pixels is 29.6, cut to 29. Offset 27 must be filled and 31 must not, leaving a
  // pixel or two of play at the bar's end.
  EXPECT_TRUE(blue(at(g1.left + 82 + 27, g1.top + 4))) << "the 29-pixel bar's end";
  EXPECT_FALSE(blue(at(g1.left + 82 + 31, g1.top + 4))) << "past the 29-pixel bar";
}

}  // namespace
