// Techniques and action buffs: their runs, and the cool-downs and durations
// in 1/60 s kept as millisecond marks, read on the test clock at the edges.
#include <gtest/gtest.h>
#include <layer/clock.h>

#include "CActionBuffListCl.h"
#include "CTechListCl.h"
#include "PlayerRecordRun.h"
#include "RunFixture.h"

using playertest::RunOver;
using zorvtest::PlayerRecordRun;

namespace {

// The timers keep marks in milliseconds, so the tests move the clock by hand. It starts at
// 1,000,000 to leave room for marks in the past: a cool-down begun 5,000 ms ago is marked 995,000.
// The clock outlives a test, hence the switch back in TearDown.
class TimedValues : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::UseTestClock(true);
    layer::SetTestClock(1000000);
  }
  void TearDown() override { layer::UseTestClock(false); }
};

// Offsets count from the start of the record, its 4-byte head included. The total stands at 24 and
// the remaining time at 28, both in 1/60 s; the byte 0xFD at 36 is signed and reads as -3 deck
// slots.
void Tech(PlayerRecordRun& r, uint32_t id, uint32_t total, uint32_t remaining) {
  r.Rec(93).At(4).U32(id).At(8).U32(0xA).At(12).U32(4).At(16).U32(2).At(20).U32(15);
  r.At(24).U32(total).At(28).U32(remaining).At(32).F32(1.5f).At(36).U8(0xFD).At(37).U8(1).At(38).U8(1);
}

// Kind 0 is the name and kind 1 the note. The record must follow the technique it names.
void TechText(PlayerRecordRun& r, uint32_t id, uint32_t kind, const std::u16string& text) {
  r.Rec(94).At(4).U32(id).At(8).U32(kind).At(16).Text(text);
}

TEST_F(TimedValues, ACoolDownCountsDownInSixtiethsFromItsRemainingTime) {
  PlayerRecordRun r;
  r.Rec(92);
  Tech(r, 7, 600, 300);
  Tech(r, 8, 600, 0);
  r.Rec(96);
  CTechListCl list;
  RunOver run(r.Bytes());
  ASSERT_TRUE(CTechListCl::Decode(run.run, run.first, list, true));
  t_TechRecord* tech = list.Find(7);
  ASSERT_NE(tech, nullptr);
  EXPECT_EQ(tech->m_dwValueA, 0xAu);
  EXPECT_EQ(tech->m_dwBaseTpCost, 15u);
  EXPECT_FLOAT_EQ(tech->m_fCostRatio, 1.5f);
  EXPECT_EQ(tech->m_nDeckSlots, -3);
  EXPECT_TRUE(tech->m_bPassive);
  EXPECT_TRUE(tech->m_bRatioBase);
  EXPECT_EQ(tech->m_dwCoolTotal, 600u);
  // Started 300 units (5,000 ms) ago: at each time, 600 - elapsed x 60 / 1000.
  const struct {
    // Each advance adds to the ones before. After 16 ms, 5,016 ms have passed since the start,
    // which is 300.96 units cut to 300, so 300 remain; one more millisecond makes 301 and leaves
    // 299. The value is not held at 0 but runs on to -1.
    uint32_t ms;
    int32_t units;
  } steps[] = {{0, 300}, {16, 300}, {1, 299}, {983, 240}, {4000, 0}, {17, -1}};
  for (const auto& s : steps) {
    layer::AdvanceTestClock(s.ms);
    EXPECT_EQ(tech->GetRemaining(), s.units);
  }
  // Its total is 600 too, but a remaining time of 0 in the record means no timer runs, so it stays
  // at 0 where technique 7 has gone negative.
  EXPECT_EQ(list.Find(8)->GetRemaining(), 0) << "a technique not cooling down";

  list.ResetTimers();
  EXPECT_EQ(tech->m_dwCoolTotal, 0u);
  EXPECT_EQ(tech->GetRemaining(), 0);
}

TEST_F(TimedValues, ACoolDownSurvivesTheTickCountWrapping) {
  // The clock stands 256 ms before the 32-bit tick count wraps, so 1,000 ms later it reads 744.
  // The unsigned difference is still 1,000 ms, or 60 of the 120 units.
  layer::SetTestClock(0xFFFFFF00);
  t_TechRecord tech;
  tech.SetTimer(120, 120);
  layer::AdvanceTestClock(1000);
  EXPECT_EQ(tech.GetRemaining(), 60);
}

TEST_F(TimedValues, TechniqueNamesNotesAndUpdates) {
  PlayerRecordRun r;
  r.Rec(92);
  Tech(r, 7, 0, 0);
  // The line break splits the name into two lines, and the full name joins them without it.
  TechText(r, 7, 0, u"Fire\nBlast");
  TechText(r, 7, 1, u"Burns.");
  r.Rec(95).At(4).U32(1).U32(2).U32(3);
  Tech(r, 7, 0, 0);
  Tech(r, 0, 0, 0);
  r.Rec(96);
  CTechListCl list;
  RunOver run(r.Bytes());
  ASSERT_TRUE(CTechListCl::Decode(run.run, run.first, list, true));
  ASSERT_EQ(list.Count(), 1u) << "a second technique of one id and id 0 are dropped";
  t_TechRecord* tech = list.Find(7);
  EXPECT_EQ(tech->m_NameLine1, u"Fire");
  EXPECT_EQ(tech->m_NameLine2, u"Blast");
  EXPECT_EQ(tech->m_Name, u"FireBlast");
  EXPECT_EQ(tech->m_Note, u"Burns.");
  EXPECT_EQ(tech->m_dwUpdateFlags, t_TechRecord::kNoteSet);
  EXPECT_TRUE(tech->m_Entries.empty()) << "a full run reads no entries";
  EXPECT_EQ(list.FindByName(u"FireBlast"), tech);
  EXPECT_EQ(list.FindByName(u""), nullptr);

  PlayerRecordRun update;
  update.Rec(92);
  TechText(update, 7, 0, u"Renamed");
  TechText(update, 7, 1, u"Burns more.");
  update.Rec(95).At(4).U32(1).U32(2).U32(3);
  update.Rec(96);
  RunOver run2(update.Bytes());
  // The update works on the technique in place, so the pointer found earlier stays good. It
  // replaces the note and appends the record 95 entry that the full decode passed over, but leaves
  // the name alone.
  ASSERT_TRUE(CTechListCl::UpdateTech(run2.run, run2.first, 7, &list, true));
  EXPECT_EQ(tech->m_Name, u"FireBlast") << "names are not updated";
  EXPECT_EQ(tech->m_Note, u"Burns more.");
  ASSERT_EQ(tech->m_Entries.size(), 1u);
  EXPECT_EQ(tech->m_Entries[0].m_adwWords[2], 3u);
  EXPECT_EQ(tech->m_dwUpdateFlags, t_TechRecord::kNoteSet | t_TechRecord::kEntryAdded);
  RunOver run3(update.Bytes());
  EXPECT_FALSE(CTechListCl::UpdateTech(run3.run, run3.first, 8, &list, true));

  // A copy takes the note but starts without entries or update flags.
  CTechListCl copy;
  copy.CopyFrom(list);
  EXPECT_TRUE(copy.Find(7)->m_Entries.empty());
  EXPECT_EQ(copy.Find(7)->m_dwUpdateFlags, 0u);
  EXPECT_EQ(copy.Find(7)->m_Note, u"Burns more.");
}

TEST_F(TimedValues, ANameForAnotherTechniqueStopsTheDecode) {
  PlayerRecordRun r;
  r.Rec(92);
  Tech(r, 7, 0, 0);
  TechText(r, 8, 0, u"Other");
  r.Rec(96);
  CTechListCl list;
  RunOver run(r.Bytes());
  EXPECT_FALSE(CTechListCl::Decode(run.run, run.first, list, true));
  EXPECT_EQ(list.Count(), 1u);
}

// The three words from byte 20 are one row of status bits, 32 to a word: 0x80000000 in the second
// is status 32 + 31 = 63, and 0x4 in the third is 64 + 2 = 66. Status 96 lies past the last word
// and reads as not set.
void Buff(PlayerRecordRun& r, uint32_t id, uint32_t duration) {
  r.Rec(98).At(4).U32(id).At(8).U32(3).At(12).U32(1).At(16).U32(duration);
  r.At(20).U32(0x1).U32(0x80000000).U32(0x4);
}

TEST_F(TimedValues, ABuffEndsDurationSixtiethsFromNow) {
  PlayerRecordRun r;
  r.Rec(97).At(4).U64(0x1122334455667788ull);
  Buff(r, 5, 120);
  r.Rec(99).At(4).U32(5).At(12).Text(u"Haste");
  // A repeated id is dropped, so buff 5 keeps its 120 units and its text.
  Buff(r, 5, 999);
  Buff(r, 6, 1);
  r.Rec(100);
  CActionBuffListCl list;
  RunOver run(r.Bytes());
  ASSERT_TRUE(CActionBuffListCl::Decode(run.run, run.first, list, true));
  ASSERT_EQ(list.Count(), 2u);
  t_ActionBuff* buff = list.Find(5);
  EXPECT_EQ(buff->m_Text, u"Haste");
  EXPECT_TRUE(buff->HasStatus(0));
  EXPECT_TRUE(buff->HasStatus(63));
  EXPECT_TRUE(buff->HasStatus(66));
  EXPECT_FALSE(buff->HasStatus(1));
  EXPECT_FALSE(buff->HasStatus(96));
  // 120 units end 2,000 ms from now; 1 unit ends 16 ms from now.
  const struct {
    // What is left is cut toward zero, on both sides of the end. Buff 6 has 16 ms, or 0.96 units,
    // and reads 0 from the start; 984 ms past its end is -59.04, read as -59.
    uint32_t ms;
    int32_t buff5;
    int32_t buff6;
  } steps[] = {{0, 120, 0}, {16, 119, 0}, {984, 60, -59}, {983, 1, -118}, {17, 0, -119}, {17, -1, -120}};
  for (const auto& s : steps) {
    layer::AdvanceTestClock(s.ms);
    EXPECT_EQ(buff->GetRemaining(), s.buff5);
    EXPECT_EQ(list.Find(6)->GetRemaining(), s.buff6);
  }

  CActionBuffListCl copy;
  copy.CopyFrom(list);
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.Find(5)->m_Text, u"Haste");
  EXPECT_EQ(copy.Find(0), nullptr);
}

// A text must name the buff read just before it, as with technique names. The decode fails, but
// what it had already stored remains.
TEST_F(TimedValues, ABuffTextForAnotherBuffStopsTheDecodeKeepingTheBuff) {
  PlayerRecordRun r;
  r.Rec(97);
  Buff(r, 5, 10);
  r.Rec(99).At(4).U32(6).At(12).Text(u"x");
  CActionBuffListCl list;
  RunOver run(r.Bytes());
  EXPECT_FALSE(CActionBuffListCl::Decode(run.run, run.first, list, true));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_NE(list.Find(5), nullptr);
}

}  // namespace
