// The battle banner's timeline and the chain display's records, worked out
// from their rules: slide steps of 25.6 from 256, the fade over the last 25
// frames and the swell over the last 11; chain icons sliding from x 434 to
// their slots in 15 frames and spinning out for 40.
#include <gtest/gtest.h>

#include "Battle/CBtlBanner.h"
#include "Battle/CBtlChainDisplay.h"

#include <Net_LeBytes.h>

#include <vector>

namespace {

// For ids 1 to 50 the second image is the id plus 9: 1 gives 10, 7 gives 16 and 50 gives 59. Id 51
// lies past that range; the banner still starts, but with image 0.
TEST(BattleBanner, AStartPicksThePlateAndTheImageOfItsId) {
  CBtlBanner banner;
  EXPECT_TRUE(banner.Start(7));
  EXPECT_EQ(banner.m_nFirstImage, 9);
  EXPECT_EQ(banner.m_nSecondImage, 16);
  EXPECT_TRUE(banner.Start(51));
  EXPECT_EQ(banner.m_nSecondImage, 0);
  EXPECT_TRUE(banner.Start(1));
  EXPECT_EQ(banner.m_nSecondImage, 10);
  EXPECT_TRUE(banner.Start(50));
  EXPECT_EQ(banner.m_nSecondImage, 59);
  EXPECT_FALSE(banner.Start(0));
  EXPECT_EQ(banner.m_byActive, 0) << "id 0 stops the running banner";
}

// The two slides run one after the other with the same step. The first takes frames 1 to 10, the
// second frames 11 to 20, and the second image stays hidden at its start offset of 256 until its
// own first step.
TEST(BattleBanner, ThePlateSlidesInFirstAndTheSecondImageAfterFrameTen) {
  CBtlBanner banner;
  banner.Start(3);
  EXPECT_FLOAT_EQ(banner.m_afFirstOffset[0], 256.0f);
  EXPECT_FLOAT_EQ(banner.m_afSecondOffset[1], 32.0f);
  for (int frame = 1; frame <= 9; ++frame) {
    banner.Update();
    EXPECT_GT(banner.m_afFirstOffset[0], 0.0f) << "frame " << frame;
  }
  banner.Update();
  // The comparison is exact on purpose: 25.6 has no exact float form, so a remainder left by ten
  // subtractions would fail here.
  EXPECT_EQ(banner.m_afFirstOffset[0], 0.0f) << "the tenth step lands on 0";
  EXPECT_EQ(banner.m_bySecondShown, 0);
  EXPECT_FLOAT_EQ(banner.m_afSecondOffset[0], 256.0f);
  banner.Update();
  EXPECT_EQ(banner.m_bySecondShown, 1);
  EXPECT_NEAR(banner.m_afSecondOffset[0], 230.4f, 1e-4f);
  for (int frame = 12; frame <= 20; ++frame) banner.Update();
  EXPECT_EQ(banner.m_afSecondOffset[0], 0.0f);
}

// Remaining means 150 minus the frame. The fade follows a square, so it starts gently: at frame
// 126 alpha is 1 - (1/25)^2 = 0.9984, and at frame 150 it is 1 - (25/25)^2 = 0.
TEST(BattleBanner, ItFadesAndSwellsAtTheEndAndIsOffAfterFrame150) {
  CBtlBanner banner;
  banner.Start(3);
  for (int frame = 1; frame <= 124; ++frame) banner.Update();
  EXPECT_EQ(banner.m_fAlpha, 1.0f);
  banner.Update();  // frame 125: remaining 25
  EXPECT_FLOAT_EQ(banner.m_fAlpha, 1.0f);
  banner.Update();  // frame 126: remaining 24
  EXPECT_FLOAT_EQ(banner.m_fAlpha, 1.0f - (1.0f / 25.0f) * (1.0f / 25.0f));
  for (int frame = 127; frame <= 139; ++frame) banner.Update();
  EXPECT_EQ(banner.m_fScale, 1.0f) << "no swell before remaining 10";
  banner.Update();  // frame 140
  EXPECT_FLOAT_EQ(banner.m_fScale, 1.05f);
  for (int frame = 141; frame <= 150; ++frame) banner.Update();
  EXPECT_EQ(banner.m_byActive, 1) << "frame 150 is still drawn";
  EXPECT_FLOAT_EQ(banner.m_fAlpha, 0.0f);
  // The swell adds 0.05 in each of the frames 140 to 150: 11 * 0.05 = 0.55 on top of 1. The sum is
  // built up step by step, hence the tolerance.
  EXPECT_NEAR(banner.m_fScale, 1.55f, 1e-5f);
  banner.Update();
  EXPECT_EQ(banner.m_byActive, 0);
}

// At frame 30 both slides are over and the second image is shown, so each value checked below
// differs from its start value unless Start resets it.
TEST(BattleBanner, ARestartBeginsAgainFromFrameZero) {
  CBtlBanner banner;
  banner.Start(3);
  for (int frame = 1; frame <= 30; ++frame) banner.Update();
  banner.Start(4);
  EXPECT_EQ(banner.m_nFrame, 0);
  EXPECT_EQ(banner.m_bySecondShown, 0);
  EXPECT_FLOAT_EQ(banner.m_afFirstOffset[0], 256.0f);
}

// Record 129: id, length in words, actor uid, kind, count, value, elements.
std::vector<uint8_t> Chain(uint32_t kind, uint32_t value, const std::vector<uint32_t>& elements) {
  // The head takes 24 bytes and each element 4 more. Three elements give 36 bytes, written into
  // the length field as 9 words.
  std::vector<uint8_t> r(24 + 4 * elements.size());
  qvk::NPutLE16(&r[0], 129);
  qvk::NPutLE16(&r[2], uint16_t(r.size() / 4));
  qvk::NPutLE64(&r[4], 0x100);
  // The kind decides what the value means: for 0, which opens a chain, it is the total number of
  // frames; for 3, a break, it is the index of the icon. The steps (2) and ends (4) built here
  // pass 0 and carry elements instead.
  qvk::NPutLE32(&r[12], kind);
  qvk::NPutLE32(&r[16], uint32_t(elements.size()));
  qvk::NPutLE32(&r[20], value);
  for (size_t i = 0; i < elements.size(); ++i) qvk::NPutLE32(&r[24 + 4 * i], elements[i]);
  return r;
}

void Feed(CBtlChainDisplay& chain, const std::vector<uint8_t>& r) {
  chain.OnRecord(r.data(), r.size());
}

TEST(BattleChain, AStepAfterTheStartSlidesItsIconsIntoTheirSlotsIn15Frames) {
  CBtlChainDisplay chain;
  Feed(chain, Chain(0, 300, {}));
  EXPECT_EQ(chain.m_byActive, 1);
  EXPECT_EQ(chain.m_dwTotal, 300u);
  Feed(chain, Chain(2, 0, {11, 12, 13}));
  ASSERT_EQ(chain.GetEntries().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(chain.GetEntries()[i].afPos[0], 434.0f);
    EXPECT_EQ(chain.GetEntries()[i].afTarget[0], 48.0f * float(i));
    EXPECT_EQ(chain.GetEntries()[i].dwValue, 11u + i);
  }
  EXPECT_EQ(chain.m_byActive, 1) << "the open chain goes on";
  for (int frame = 1; frame <= 14; ++frame) chain.Update();
  EXPECT_EQ(chain.GetEntries()[1].dwState, t_BtlChainEntry::STATE_SLIDING);
  // Each icon has its own step, its distance divided by 15. Icon 1 travels 434 - 48 = 386, about
  // 25.73 a frame, and is near 73.7 after 14 frames.
  EXPECT_NEAR(chain.GetEntries()[1].afPos[0], 434.0f - 14.0f * (386.0f / 15.0f), 1e-2f);
  chain.Update();
  EXPECT_NEAR(chain.GetEntries()[1].afPos[0], 48.0f, 1e-3f) << "there after 15 steps";
  chain.Update();  // a float remainder below the step snaps the next frame
  for (const t_BtlChainEntry& e : chain.GetEntries()) {
    EXPECT_EQ(e.dwState, t_BtlChainEntry::STATE_IN_PLACE);
    EXPECT_EQ(e.afPos[0], e.afTarget[0]);
  }
  // Sixteen updates have run since the start, so 284 of the 300 frames remain. The integer
  // division gives a bar of 410.
  EXPECT_EQ(chain.GetBarWidth(), 434 * 284 / 300);
}

TEST(BattleChain, ALargerStepAddsOnlyTheNewIndexes) {
  CBtlChainDisplay chain;
  Feed(chain, Chain(0, 100, {}));
  Feed(chain, Chain(2, 0, {11, 12}));
  // Fifteen steps plus the frame that snaps the remainder put both icons in place, so the next
  // record meets settled entries.
  for (int frame = 0; frame < 16; ++frame) chain.Update();
  // A step lists the chain from index 0, not just its additions. Indexes 0 and 1 exist already, so
  // 21 and 22 are ignored and 23 alone gets a new entry, which starts its slide at 434.
  Feed(chain, Chain(2, 0, {21, 22, 23}));
  ASSERT_EQ(chain.GetEntries().size(), 3u);
  EXPECT_EQ(chain.GetEntries()[0].dwValue, 11u);
  EXPECT_EQ(chain.GetEntries()[0].dwState, t_BtlChainEntry::STATE_IN_PLACE);
  EXPECT_EQ(chain.GetEntries()[2].dwValue, 23u);
  EXPECT_EQ(chain.GetEntries()[2].afPos[0], 434.0f);
}

TEST(BattleChain, ABreakSpinsOneIconFor40FramesAndHidesIt) {
  CBtlChainDisplay chain;
  Feed(chain, Chain(0, 100, {}));
  Feed(chain, Chain(2, 0, {11, 12}));
  chain.Update();
  Feed(chain, Chain(3, 1, {}));
  // The reference stays good because no further record is fed before the test ends; one that adds
  // or removes entries could leave it dangling.
  const t_BtlChainEntry& e = chain.GetEntries()[1];
  EXPECT_EQ(e.dwState, t_BtlChainEntry::STATE_SPINNING);
  // After one frame of sliding the icon was still near 408; the break ends the slide and moves it
  // straight to its slot.
  EXPECT_EQ(e.afPos[0], 48.0f) << "put on its slot";
  EXPECT_EQ(chain.m_nCurrent, 1);
  for (int frame = 1; frame <= 40; ++frame) chain.Update();
  // 40 frames at 28 degrees each make 1120. The hiding comes one update later, and the entry keeps
  // its place in the list.
  EXPECT_FLOAT_EQ(e.fAngle, 1120.0f);
  EXPECT_EQ(e.byVisible, 1);
  chain.Update();
  EXPECT_EQ(e.dwState, t_BtlChainEntry::STATE_GONE);
  EXPECT_EQ(e.byVisible, 0);
}

TEST(BattleChain, AnEndRemovesTheEndedChainAndStartsTheNextWithItsElements) {
  CBtlChainDisplay chain;
  Feed(chain, Chain(0, 100, {}));
  Feed(chain, Chain(2, 0, {11, 12, 13}));
  const uint32_t first = chain.m_dwChain;
  // The end record's elements already belong to the next chain, so 31 becomes its entry 0 and the
  // chain number rises by one. That chain has no time yet: remaining frames and bar stay 0 and it
  // is not active.
  Feed(chain, Chain(4, 0, {31}));
  ASSERT_EQ(chain.GetEntries().size(), 1u);
  EXPECT_EQ(chain.GetEntries()[0].dwValue, 31u);
  EXPECT_EQ(chain.m_dwChain, first + 1);
  EXPECT_EQ(chain.m_dwRemaining, 0u);
  EXPECT_EQ(chain.GetBarWidth(), 0);
  EXPECT_EQ(chain.m_byActive, 0);
}

TEST(BattleChain, RecordsThatDoNotHoldTheirElementsReadOnlyWhatTheyHold) {
  CBtlChainDisplay chain;
  std::vector<uint8_t> r = Chain(2, 0, {11});
  // The record is 28 bytes long, room for one element after the head. The reader has to go by the
  // size it is given and not by the count.
  qvk::NPutLE32(&r[16], 1000);  // claims 1000 elements
  Feed(chain, r);
  EXPECT_EQ(chain.GetEntries().size(), 1u);
  r.resize(20);
  Feed(chain, r);
  EXPECT_EQ(chain.GetEntries().size(), 1u) << "a record without its head changes nothing";
  // Taken as a step, these two elements would add a second entry, so the unchanged size shows that
  // the kind was rejected.
  Feed(chain, Chain(9, 0, {5, 6}));
  EXPECT_EQ(chain.GetEntries().size(), 1u) << "larger kinds are ignored";
}

}  // namespace
