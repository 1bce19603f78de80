// The loopback game server's growth creator: where it stands and what a
// check of it answers, the answers read back byte by byte.
#include <gtest/gtest.h>

#include "ActorMessages.h"
#include "loopback/GrowthCreatorVisit.h"

#include <Net_LeBytes.h>

#include <vector>

namespace {

using loopback::GrowthCreatorVisit;
using Bytes = std::vector<uint8_t>;

// Asks the growth creator's visit object directly for its messages and reads them back. Appear
// gives the message that puts the creator on the floor; OpenFor gives the two that answer a check
// of it, first the end of the check, then the opening. Both return nothing while m_bAnswer is off,
// as it is at the start.
constexpr uint64_t kOwn = 0x0000000100000002ull;
constexpr uint32_t kFloor = 7;
constexpr int16_t kCrossing[2] = {24, 16};

// The number at 5 comes back in the end of the check, and the own id at 12 becomes the address of
// the opening.
Bytes Check(uint64_t checked, uint32_t number) {
  Bytes m(48, 0);
  qvk::NPutLE16(&m[1], 198);
  qvk::NPutLE16(&m[3], 48);
  qvk::NPutLE32(&m[5], number);
  qvk::NPutLE64(&m[12], kOwn);
  qvk::NPutLE64(&m[24], checked);
  return m;
}

TEST(LoopbackCreator, TheCreatorStandsThreeCellsWestAndThreeSouthOfTheCrossing) {
  GrowthCreatorVisit visit;
  EXPECT_TRUE(visit.Appear(kFloor, kCrossing).empty()) << "off: nobody stands there";
  visit.m_bAnswer = true;
  zorvtest::t_ActorBase base;
  base.kind = 2;
  base.uid = GrowthCreatorVisit::kCreatorId;
  // 24 - 3 = 21 and 16 + 3 = 19: rows grow to the south.
  base.cellX = 21;
  base.cellY = 19;
  base.name = u"グロウクリエイタ";
  const auto appear = visit.Appear(kFloor, kCrossing);
  ASSERT_EQ(appear.size(), 1u);
  EXPECT_EQ(appear[0], zorvtest::ActorAppearMessage(0, base.uid, kFloor, {zorvtest::ActorBaseRecord(base)}));
}

TEST(LoopbackCreator, ACheckOfTheCreatorEndsTheCheckAndOpensTheVisit) {
  GrowthCreatorVisit visit;
  visit.m_bAnswer = true;
  const auto answers = visit.OpenFor(Check(GrowthCreatorVisit::kCreatorId, 0x4321), kFloor);
  ASSERT_EQ(answers.size(), 2u);
  const Bytes& done = answers[0];
  ASSERT_GE(done.size(), 36u);
  EXPECT_EQ(qvk::NGetLE16(&done[1]), 199);
  EXPECT_EQ(qvk::NGetLE32(&done[5]), 0x4321u) << "the check's number";
  EXPECT_EQ(qvk::NGetLE32(&done[12]), 0u) << "a kind that only ends the check";
  EXPECT_EQ(qvk::NGetLE64(&done[28]), GrowthCreatorVisit::kCreatorId);
  const Bytes& open = answers[1];
  // More than 48 bytes, so the run's first id at 48 can be read.
  ASSERT_GT(open.size(), 48u);
  EXPECT_EQ(qvk::NGetLE16(&open[1]), 398);
  EXPECT_EQ(qvk::NGetLE16(&open[3]), open.size());
  EXPECT_EQ(qvk::NGetLE64(&open[12]), kOwn) << "addressed to the checking character";
  EXPECT_EQ(qvk::NGetLE64(&open[24]), GrowthCreatorVisit::kCreatorId);
  EXPECT_EQ(qvk::NGetLE16(&open[48]), 200) << "the run starts an item";
}

TEST(LoopbackCreator, OtherChecksShortOnesAndASwitchedOffCreatorOpenNothing) {
  GrowthCreatorVisit visit;
  visit.m_bAnswer = true;
  EXPECT_TRUE(visit.OpenFor(Check(0x3000000101ull, 1), kFloor).empty()) << "the shopkeeper";
  Bytes shortCheck = Check(GrowthCreatorVisit::kCreatorId, 1);
  // One byte short while still naming the creator, so only the length can be the reason for no
  // answer.
  shortCheck.resize(47);
  EXPECT_TRUE(visit.OpenFor(shortCheck, kFloor).empty());
  visit.m_bAnswer = false;
  EXPECT_TRUE(visit.OpenFor(Check(GrowthCreatorVisit::kCreatorId, 1), kFloor).empty());
}

}  // namespace
