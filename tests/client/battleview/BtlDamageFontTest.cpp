// Damage numbers: a popup rises one unit a frame, stops and fades over its
// last 22 frames and goes after 55; the palette a blow takes.
#include <gtest/gtest.h>

#include "Battle/CBtlDamageFont.h"
#include "CSprAnim.h"

namespace {

// Drives a damage popup by hand and asks the font for palettes, with null resources, so neither a
// device nor files are needed. Step moves the popup and uses up its life, while StepColour moves
// the fade on by one draw per call, so a test can run one without the other. The font itself is
// tried through its static palette choice and in the state Init leaves when there is nothing to
// load.
TEST(BtlDamagePopup, RisesHangsFadesAndGoes) {
  t_BtlDamagePopup popup;
  ASSERT_TRUE(popup.Setup(100.0f, 50.0f, u"1234", nullptr, nullptr, 16, nullptr));
  EXPECT_EQ(popup.Digits.size(), 4u) << "one sprite a digit";
  EXPECT_EQ(popup.StepColour(), 0xFFFFFFFFu);
  for (int frame = 1; frame <= 32; ++frame) {
    ASSERT_TRUE(popup.Step());
    EXPECT_FLOAT_EQ(popup.fY, 50.0f - frame) << frame;
  }
  ASSERT_TRUE(popup.Step()) << "frame 33: 22 frames of life left, the rise stops";
  EXPECT_FLOAT_EQ(popup.fY, 18.0f);
  EXPECT_FLOAT_EQ(popup.fAlphaTarget, 0.0f);
  D3DCOLOR colour = 0;
  // Each draw takes 1/22 off the opacity, so 21 draws leave 1/22, and 255 / 22 = 11.59 is cut to
  // an alpha of 11.
  for (int draw = 1; draw <= 21; ++draw) colour = popup.StepColour();
  EXPECT_EQ(colour >> 24, static_cast<uint32_t>(1.0f / 22.0f * 255.0f)) << "one step of 1/22 left";
  EXPECT_EQ(popup.StepColour(), 0x00FFFFFFu) << "22 draws after the fade began";
  EXPECT_EQ(popup.StepColour(), 0x00FFFFFFu) << "never past the target";
  for (int frame = 34; frame <= 54; ++frame) {
    ASSERT_TRUE(popup.Step()) << frame;
    EXPECT_FLOAT_EQ(popup.fY, 18.0f);
  }
  EXPECT_FALSE(popup.Step()) << "gone at the 55th";
}

TEST(BtlDamagePopup, DigitsHoldTheirFrameAndOtherCharactersAreSkipped) {
  t_BtlDamagePopup popup;
  // The 9, 0 and 7 get a sprite each; the minus sign and the x add none.
  popup.Setup(0.0f, 0.0f, u"9-0x7", nullptr, nullptr, 20, nullptr);
  ASSERT_EQ(popup.Digits.size(), 3u);
  EXPECT_EQ(popup.nSpacing, 20);
}

TEST(BtlDamageFont, PaletteOfABlow) {
  struct Case {
    bool alt, element, miss;
    int32_t nElement, expected;
  };
  // With neither element nor miss set, element 5 is ignored and gives 2. With element set, 2 to 11
  // each have their own palette, while 1 and 12 fall back to 0.
  const Case cases[] = {
      {false, false, false, 5, 2}, {true, false, false, 5, 2},  {true, true, false, 5, 1},
      {false, true, false, 5, 9},  {false, true, false, 2, 3},  {false, true, false, 3, 5},
      {false, true, false, 4, 4},  {false, true, false, 6, 8},  {false, true, false, 7, 10},
      {false, true, false, 8, 6},  {false, true, false, 9, 11}, {false, true, false, 10, 7},
      {false, true, false, 11, 12}, {false, true, false, 1, 0}, {false, true, false, 12, 0},
      {false, false, true, 3, 5},  {false, false, true, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CBtlDamageFont::MainPaletteOf(c.alt, c.element, c.miss, c.nElement), c.expected)
        << c.alt << c.element << c.miss << " element " << c.nElement;
}

TEST(BtlDamageFont, WithoutItsPalettesItShowsNothing) {
  CBtlDamageFont font;
  font.Init();
  EXPECT_FALSE(font.IsUsable());
  font.AddDamage(10.0f, 10.0f, u"12", false, false, false, false, 1, 0);
  EXPECT_TRUE(font.GetPopups().empty());
}

}  // namespace
