// Play-time limit notices: what each notice says and when the next comes at
// the schedule's edges, the last minutes around the end, kinds and repeated
// updates, the limit's date in local time across midnight, and a wall-clock
// change that leaves the countdown alone; the running time limit and the
// file-time difference.
#include "CPlayTimeLimit.h"
#include "CTimeLimit.h"

#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "PlayContextFixture.h"

#include <layer/clock.h>

#include <cstdlib>
#include <ctime>

namespace {

using namespace zorvtest;

constexpr uint32_t kStart = 5000000;
// 2024-03-31 15:00:00 UTC: 2024-04-01 00:00 in Japan.
constexpr uint64_t kLimitDate = 133563708000000000ull;
constexpr uint64_t kSecond = 10000000;

// The local zone for the date lines, set for the test's life.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    const char* previous = getenv("TZ");
    m_bHad = previous != nullptr;
    if (m_bHad) m_strPrevious = previous;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (m_bHad)
      setenv("TZ", m_strPrevious.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool m_bHad;
  std::string m_strPrevious;
};

class PlayTimeLimit : public PlayContextFixture {
 protected:
  PlayTimeLimit()
      : PlayContextFixture({{6900, u"<A:%s>"},
                            {6901, u"<B:%s>"},
                            {6902, u"limit"},
                            {6903, u"<%d-%d-%d %d:%02d>"},
                            {6904, u"<counts>"},
                            {6905, u"<%d/%d>"},
                            {6906, u"<a%d>"},
                            {6907, u"<b%d>"},
                            {6909, u"<%dmin>"},
                            {6910, u"<last>"}}) {}
  void SetUp() override {
    PlayContextFixture::SetUp();
    layer::UseTestClock(true);
    layer::SetTestClock(kStart);
    layer::SetTestSystemTime(kLimitDate - 3600 * kSecond);
  }
  void TearDown() override {
    layer::UseTestClock(false);
    PlayContextFixture::TearDown();
  }
  static t_PlayTimeLimitRec Rec(uint8_t kind, uint8_t a = 0, uint8_t b = 0) {
    t_PlayTimeLimitRec rec;
    rec.qwLimitDate = kLimitDate;
    rec.byCountA = a;
    rec.byCountB = b;
    rec.byKind = kind;
    return rec;
  }
  // The system lines shown so far, taken.
  std::vector<std::u16string> Lines() {
    std::vector<std::u16string> out;
    for (const CGWChatWndManager::t_Line& line : context->m_pUIManager->GetChatManager()->GetHistory()) {
      EXPECT_EQ(line.dwChatType, 14u);
      out.push_back(line.strText);
    }
    context->m_pUIManager->ReleasePlayMain();
    context->m_pUIManager->InitPlayMain();
    return out;
  }
  // The minutes part of a notice of kind 1 without counts.
  static std::u16string Notice(const std::u16string& minutes) {
    return u"<A:limit><2024-3-31 15:00>" + minutes;
  }
  uint32_t NextIn() const { return limit.m_dwNextNoticeTick - timeGetTime(); }

  CPlayTimeLimit limit;
};

TEST_F(PlayTimeLimit, FirstNoticeAndTheNextAtTheScheduleEdges) {
  ZoneScope utc("UTC0");
  struct t_Case {
    uint32_t remainingMs;
    const char16_t* minutes;
    uint32_t nextSec;
  };
  const t_Case cases[] = {
      {200 * 60000, u"", 1200},       // at 180 minutes left
      {181 * 60000, u"", 60},         // the same: 181 is above 180
      {180 * 60000, u"", 3600},       // hourly from 180 down
      {90 * 60000, u"", 3600},        //
      {61 * 60000, u"", 3600},        //
      {60 * 60000, u"", 2700},        // at 15 minutes left
      {16 * 60000, u"", 60},          //
      {15 * 60000, u"<15min>", 300},  // at 10 left
      {12 * 60000, u"<12min>", 120},  //
      {5 * 60000, u"<5min>", 240},    // at 1 left
      {2 * 60000, u"<2min>", 60},     //
      {60000, u"<last>", 60},         // one minute or less: every minute
      {40000, u"<last>", 60},         //
      {0, u"<last>", 60},             // the time is up
  };
  for (const t_Case& c : cases) {
    SCOPED_TRACE(c.remainingMs);
    CPlayTimeLimit fresh;
    ASSERT_TRUE(fresh.Update(Rec(1), c.remainingMs, true));
    fresh.Poll();
    EXPECT_EQ(Lines(), std::vector<std::u16string>{Notice(c.minutes)});
    EXPECT_EQ(fresh.m_dwNextNoticeTick - timeGetTime(), c.nextSec * 1000);
  }
}

TEST_F(PlayTimeLimit, TheLastMinutesBeforeAtAndAfterTheEnd) {
  ZoneScope utc("UTC0");
  limit.Update(Rec(1), 12 * 60000, true);
  limit.Poll();
  EXPECT_EQ(Lines(), std::vector<std::u16string>{Notice(u"<12min>")});
  // Each later notice comes with the first poll past its time (polls are at
  // least a second apart); minutes shown are rounded.
  auto pollAt = [&](uint32_t sinceStart) {
    layer::SetTestClock(kStart + sinceStart);
    limit.Poll();
    return Lines();
  };
  struct t_Step {
    uint32_t at;  // ms after the update
    const char16_t* minutes;
    uint32_t nextSec;
  };
  const t_Step steps[] = {
      {120001, u"<10min>", 299},  // 599 s left: 9 whole minutes, shown 10; next at 5 left
      {419002, u"<5min>", 240},   // 300 s left: next at 1 left
      {659003, u"<last>", 60},    // a minute before the end
      {719004, u"<last>", 60},    // 0.996 s left
      {779005, u"<last>", 60},    // past the end: every minute on
      {839006, u"<last>", 60},
  };
  uint32_t last = 0;
  for (const t_Step& s : steps) {
    SCOPED_TRACE(s.at);
    // A poll a second before the notice's time shows nothing.
    if (s.at - 1001 > last + 1000) {
      EXPECT_TRUE(pollAt(s.at - 1001).empty());
    }
    EXPECT_EQ(pollAt(s.at), std::vector<std::u16string>{Notice(s.minutes)});
    EXPECT_EQ(NextIn(), s.nextSec * 1000);
    last = s.at;
  }
}

TEST_F(PlayTimeLimit, KindsCountsAndRepeatedUpdates) {
  ZoneScope utc("UTC0");
  limit.Update(Rec(2, 3, 0), 200 * 60000, true);
  limit.Poll();
  limit.Update(Rec(1, 0, 2), 200 * 60000, true);
  limit.Poll();
  limit.Update(Rec(1, 3, 2), 200 * 60000, true);
  limit.Poll();
  limit.Update(Rec(3), 200 * 60000, true);  // a kind without an opening line
  limit.Poll();
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{
                         u"<B:limit><2024-3-31 15:00><counts><a3>", u"<A:limit><2024-3-31 15:00><counts><b2>",
                         u"<A:limit><2024-3-31 15:00><counts><3/2>", u"<2024-3-31 15:00>"}));
  // The same values again without force: nothing new.
  layer::AdvanceTestClock(500);
  limit.Update(Rec(3), 200 * 60000, false);
  limit.Poll();
  EXPECT_TRUE(Lines().empty());
  // Kind 0 cancels the schedule and never shows a notice.
  limit.Update(Rec(0), 5 * 60000, true);
  EXPECT_EQ(limit.m_dwNextNoticeTick, 0u);
  for (int i = 0; i < 400; ++i) {
    layer::AdvanceTestClock(1001);
    limit.Poll();
  }
  EXPECT_TRUE(Lines().empty());
}

TEST_F(PlayTimeLimit, TheDateLineIsLocalTimeAcrossMidnight) {
  ZoneScope japan("JST-9");
  limit.Update(Rec(1), 200 * 60000, true);
  limit.Poll();
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"<A:limit><2024-4-1 0:00>"});
}

TEST_F(PlayTimeLimit, AWallClockChangeLeavesTheCountdownAlone) {
  ZoneScope utc("UTC0");
  layer::SetTestSystemTime(kLimitDate - 30 * kSecond);  // 14:59:30
  limit.Update(Rec(1), 2 * 60000, true);
  EXPECT_EQ(limit.m_qwUpdateTime, kLimitDate - 30 * kSecond);
  limit.Poll();
  EXPECT_EQ(Lines(), std::vector<std::u16string>{Notice(u"<2min>")});
  // The wall clock jumps back over midnight, then forward by a day: the
  // ticks alone count the time left.
  layer::SetTestSystemTime(kLimitDate - 16 * 3600 * kSecond);
  layer::SetTestClock(kStart + 60001);
  limit.Poll();
  layer::SetTestSystemTime(kLimitDate + 24 * 3600 * kSecond);
  layer::SetTestClock(kStart + 120002);
  limit.Poll();
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{Notice(u"<last>"), Notice(u"<last>")}));
}

TEST(TimeLimit, RemainingSecondsFollowTheWallClock) {
  layer::UseTestClock(true);
  layer::SetTestSystemTime(kLimitDate - 600 * kSecond);  // 14:50 UTC
  const auto now = static_cast<uint32_t>(time(nullptr));
  CTimeLimit limit;
  EXPECT_EQ(limit.GetRemainingSec(), 0u);
  limit.Set(now, 3600, 1);
  EXPECT_EQ(limit.GetRemainingSec(), 3600u);
  // Across midnight in either direction the wall clock is what counts.
  layer::SetTestSystemTime(kLimitDate + 1200 * kSecond);
  EXPECT_EQ(limit.GetRemainingSec(), 1800u);
  layer::SetTestSystemTime(kLimitDate - 24 * 3600 * kSecond);
  EXPECT_EQ(limit.GetRemainingSec(), 3600u + 24 * 3600 - 600);
  // Past the end it wraps below 0 (the mini map shows 0 for 2^31 and more).
  layer::SetTestSystemTime(kLimitDate + 3001 * kSecond);
  EXPECT_EQ(limit.GetRemainingSec(), 0xFFFFFFFFu);
  // Off: inactive, start and length kept for the next Set.
  limit.Set(1, 2, 0);
  EXPECT_EQ(limit.GetRemainingSec(), 0u);
  EXPECT_EQ(limit.m_dwStart, now);
  EXPECT_EQ(limit.m_dwLength, 3600u);
  layer::UseTestClock(false);
}

TEST(TimeLimit, FileTimeDifferenceInWholeSeconds) {
  const uint64_t t = kLimitDate;
  const std::vector<std::tuple<uint64_t, uint64_t, int64_t>> cases = {
      {t + 15000000, t, 1},        {t, t + 15000000, -1}, {t, t, 0},
      {t + 9999999, t, 0},         {t, t + 9999999, 0},   {t + 86400 * kSecond, t, 86400},
      {t, 0, int64_t(t / kSecond)}};
  for (const auto& [a, b, seconds] : cases) EXPECT_EQ(FileTimeDiffSec(a, b), seconds);
}

}  // namespace
