// The elemental page's rows: each element's value read from the own
// character's status block, held to -100..100 and truncated toward zero,
// and the bar it gives on the 80-pixel half gauge.
#include "../social/PartyFixture.h"

#include "CGWElmStatus.h"
#include "CGWElmStatusPair.h"

#include <cstring>

namespace {

using namespace partytest;

// Status words of the elemental values: water, wind, fire, earth, ice,
// thunder, light, dark from word 57 on.
enum : size_t { kWater = 57, kWind, kFire, kEarth, kIce, kThunder, kLight, kDark };

class ElmStatusTest : public PartyFixture {
 protected:
  void SetValue(size_t uWord, float fValue) {
    uint32_t dwBits;
    std::memcpy(&dwBits, &fValue, sizeof dwBits);
    own->GetStatus().SetWord(uWord, dwBits);
  }
};

TEST_F(ElmStatusTest, EachElementReadsItsOwnWord) {
  // The page's element numbers: 0 water, 1 thunder, 2 fire, 3 ice, 4 wind, 5 earth, 6 light, 7 dark.
  const size_t words[] = {kWater, kThunder, kFire, kIce, kWind, kEarth, kLight, kDark};
  for (size_t i = 0; i < std::size(words); ++i) SetValue(words[i], float(10 + i));
  for (int e = 0; e < CGWElmStatusPair::kElements; ++e) EXPECT_EQ(CGWElmStatusPair::ElementValue(*own, e), 10 + e) << e;
  EXPECT_EQ(CGWElmStatusPair::ElementValue(*own, 8), 0) << "no ninth element";
  EXPECT_EQ(CGWElmStatusPair::ElementValue(*own, -1), 0);
}

TEST_F(ElmStatusTest, ValuesAreHeldToAHundredAndTruncated) {
  const struct {
    float value;
    int shown, bar;
  } cases[] = {{250.7f, 100, 80}, {-0.9f, 0, 0}, {-100.0f, -100, -80}, {37.5f, 37, 29}, {-37.5f, -37, -29},
               {-1000.0f, -100, -80}, {1.0f, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SetValue(kWater, c.value);
    const int v = CGWElmStatusPair::ElementValue(*own, 0);
    EXPECT_EQ(v, c.shown);
    EXPECT_EQ(CGWElmStatusPair::BarLength(v), c.bar);
  }
}

TEST_F(ElmStatusTest, SetElementTakesTheIconOfTheElement) {
  CGWElmStatusPair row;
  EXPECT_EQ(row.Element(0), 0);
  EXPECT_EQ(row.Element(1), 1);
  row.SetElement(1, 3);
  EXPECT_EQ(row.Element(1), 3);
  EXPECT_EQ(row.IconId(1), 5503);
  row.SetElement(0, 9);
  EXPECT_EQ(row.Element(0), 9) << "stored";
  EXPECT_EQ(row.IconId(0), 5500) << "but no icon for it";
  EXPECT_EQ(row.m_bShowScale, 0);
}

}  // namespace
