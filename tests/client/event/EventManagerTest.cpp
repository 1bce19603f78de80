/*
 * Drives the event manager with test subclasses in place of the game's own: TestManager makes
 * TestContext objects, which make TestExFunc objects, and these write what happened to the log
 * behind g_log. A start already runs the script's first slice, so calls and ends can be logged
 * before any Update; each Update then runs the next slices and removes ended contexts. Scripts are
 * assembled into a temporary data folder, and the test clock stands still unless a test advances
 * it.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"
#include "Event/CEventExFunc.h"
#include "Event/CEventManager.h"
#include "Event/CScriptInfo.h"
#include "Event/CScriptRecord.h"
#include "YsbAssembler.h"

namespace {

using zorvtest::AssembleYsb;

// What the test events did, in order: {start value, argument of native 0}
// per call, and {name, completed} per end.
struct Log {
  std::vector<std::pair<int32_t, int32_t>> calls;
  std::vector<std::pair<std::string, bool>> ends;
};
// Points to the running test's log, from SetUp to TearDown. The manager creates the logging
// objects itself, so they have no other way to reach the fixture; a script must not run outside
// that span.
Log* g_log = nullptr;

// Native 0 records its argument and yields.
class TestExFunc : public CEventExFunc {
 public:
  bool Start() override { return true; }
  // The native's number is ignored, so any native a listing calls must have one argument on the
  // stack.
  bool CallNative(uint32_t) override {
    g_log->calls.push_back({m_pContext->GetStartValue(), GetArg(1, 0)});
    return true;
  }
  // Never busy, so a yielded script goes on at the very next Update without waiting for the clock.
  bool IsBusy() override { return false; }
};

class TestContext : public CEventContext {
 public:
  CEventExFunc* CreateExFunc() override { return new TestExFunc; }
  void OnEnd(bool bCompleted) override {
    // The base class handles the end first; the log entry is added on top and does not replace it.
    CEventContext::OnEnd(bCompleted);
    g_log->ends.push_back({GetName(), bCompleted});
  }
};

class TestManager : public CEventManager {
 public:
  using CEventManager::CEventManager;
  bool CanStartEvent(int32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return m_bAllow; }
  CEventContext* CreateContext() override { return new TestContext; }
  bool m_bAllow = true;
};

// Each turn removes the argument (4 bytes) and the result, so the stack does not grow however long
// the loop runs. The native yields, which makes one logged call per slice.
const char kYieldForever[] = "loop: push 0\ncallnative 0\ndrop 4\npop 0\njmp @loop";

class EventManagerTest : public ::testing::Test, protected zorvtest::DataFolder {
 protected:
  void SetUp() override {
    g_log = &log;
    layer::UseTestClock(true);
    layer::SetTestClock(1000);
  }
  void TearDown() override {
    layer::UseTestClock(false);
    g_log = nullptr;
  }
  void Write(const std::string& name, const std::string& listing) {
    folder.Write("data/" + name, AssembleYsb(listing));
  }
  Log log;
};

TEST_F(EventManagerTest, AnEventEndingInItsFirstSliceEndsOnceAndGoesAtTheNextUpdate) {
  Write("ev/quick.ysb", "end");
  TestManager events(fileSys.get());
  std::shared_ptr<t_EventHandle> handle;
  ASSERT_TRUE(events.StartEvent("ev/quick.ysb", 0, 0x10, 0, false, &handle));
  EXPECT_EQ(log.ends, (std::vector<std::pair<std::string, bool>>{{"quick.ysb", true}}));
  ASSERT_NE(handle, nullptr);
  // The end has been logged, but the context is still held; the handle changes to ended only when
  // the Update below removes the context.
  EXPECT_EQ(handle->dwState, t_EventHandle::kRunning);
  EXPECT_EQ(events.GetContextCount(), 1u);
  events.Update();
  EXPECT_EQ(events.GetContextCount(), 0u);
  EXPECT_EQ(log.ends.size(), 1u) << "no second end";
  EXPECT_EQ(handle->dwState, t_EventHandle::kEnded);
}

TEST_F(EventManagerTest, EventsOfOneActorRunSideBySideInStartOrder) {
  Write("loop.ysb", kYieldForever);
  TestManager events(fileSys.get());
  ASSERT_TRUE(events.StartEvent("loop.ysb", 1, 0x20, 0, false, nullptr));
  ASSERT_TRUE(events.StartEvent("loop.ysb", 2, 0x20, 0, false, nullptr));
  ASSERT_TRUE(events.StartEvent("loop.ysb", 3, 0x10, 0, false, nullptr));
  // The three starts logged a call each from their first slices; these are cleared so that only
  // the order within one Update is compared. Actor 0x10 was started last but comes before 0x20.
  log.calls.clear();
  events.Update();
  EXPECT_EQ(log.calls, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {1, 0}, {2, 0}}))
      << "by actor, then in start order";
  EXPECT_EQ(events.GetCachedCount(), 1u) << "one loaded script serves all three";
}

TEST_F(EventManagerTest, StartsThatFailLeaveNoContext) {
  Write("loop.ysb", kYieldForever);
  folder.Write("data/bad.ysb", "not a script");
  // The external name is exported by no script, so the file loads but cannot be linked.
  Write("needs.ysb", "push x:nowhere\nend");
  TestManager events(fileSys.get());
  EXPECT_FALSE(events.StartEvent("missing.ysb", 0, 1, 0, false, nullptr));
  EXPECT_FALSE(events.StartEvent("bad.ysb", 0, 1, 0, false, nullptr));
  EXPECT_FALSE(events.StartEvent("needs.ysb", 0, 1, 0, false, nullptr)) << "a link that fails";
  events.m_bAllow = false;
  EXPECT_FALSE(events.StartEvent("loop.ysb", 0, 1, 0, false, nullptr));
  EXPECT_TRUE(events.StartEvent("loop.ysb", 0, 1, 0, true, nullptr)) << "a forced start is not asked";
  EXPECT_EQ(events.GetContextCount(), 1u);
  EXPECT_TRUE(log.ends.empty());
}

TEST_F(EventManagerTest, EventScriptsLinkAgainstTheLibrary) {
  Write("Script/ExScript/lib.ysb", ".data shared 41\n.export shared\nend");
  // Exports the same name with another value: had this draft been linked, the call would log 1 + 1
  // = 2 instead of 41 + 1 = 42.
  Write("Script/ExScript/_draft/lib.ysb", ".data shared 1\n.export shared\nend");
  Write("ev.ysb", "inc x:shared\ncallnative 0\nend");
  TestManager events(fileSys.get());
  ASSERT_NE(events.GetLibrary(), nullptr);
  ASSERT_TRUE(events.StartEvent("ev.ysb", 5, 1, 0, false, nullptr));
  EXPECT_EQ(log.calls, (std::vector<std::pair<int32_t, int32_t>>{{5, 42}}));
}

TEST_F(EventManagerTest, AChangedScriptIsLoadedAgainOnceNoEventUsesIt) {
  Write("s.ysb", kYieldForever);
  TestManager events(fileSys.get());
  ASSERT_TRUE(events.StartEvent("s.ysb", 0, 1, 0, false, nullptr));
  CScriptRecord* record = events.GetScriptRecord("s.ysb");
  const uint32_t oldSize = record->GetScript()->GetSize();
  Write("s.ysb", std::string(kYieldForever) + "\nend\nend");
  const auto path = folder.Path() / "data/s.ysb";
  // Moves the file time clearly ahead, since two writes in quick succession could carry the same
  // time and the change would go unnoticed.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(10));
  EXPECT_EQ(record->GetScript()->GetSize(), oldSize) << "the running event keeps its image";
  events.FindContext(1)->Stop();
  events.Update();
  EXPECT_EQ(log.ends, (std::vector<std::pair<std::string, bool>>{{"s.ysb", false}}));
  // The record pointer outlives the reload, but the script is fetched from it anew each time. The
  // two added "end" instructions take 4 bytes each, hence 8 more.
  EXPECT_EQ(record->GetScript()->GetSize(), oldSize + 8);
}

TEST_F(EventManagerTest, TheBudgetCheckFreesLeastRecentlyUsedScriptsNotInUse) {
  constexpr size_t kMiB = 1 << 20;
  for (int i = 0; i < 6; ++i) {
    std::string bytes = AssembleYsb(i == 0 ? kYieldForever : "end");
    // Pads each script to 1 MiB, then writes that size in little-endian order into the two 32-bit
    // header fields at 24 and 28, so that the header agrees with the longer file.
    bytes.resize(kMiB, '\0');
    for (int w = 24; w <= 28; w += 4)
      for (int b = 0; b < 4; ++b) bytes[w + b] = static_cast<char>(kMiB >> (8 * b));
    folder.Write("data/big" + std::to_string(i) + ".ysb", bytes);
  }
  TestManager events(fileSys.get());
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(events.StartEvent(("big" + std::to_string(i) + ".ysb").c_str(), 0, 1, 0, false, nullptr));
  // Removes the five events that ended in their first slice, so that only big0, which loops, is
  // still in use when the budget is checked.
  events.Update();
  EXPECT_EQ(events.GetCachedCount(), 6u) << "not checked before five minutes";
  layer::AdvanceTestClock(CEventManager::kCheckIntervalMs + 1);
  events.Update();
  EXPECT_EQ(events.GetCachedCount(), 4u) << "two freed: the first alone is not more than the excess";
  EXPECT_EQ(events.GetContextCount(), 1u);
  // big0 is in use and stays; big1 and big2 went; big3 is still cached.
  const size_t before = events.GetCachedCount();
  events.GetScriptRecord("big0.ysb");
  events.GetScriptRecord("big3.ysb");
  // Looking up big0 and big3 adds nothing because both are still cached; big1 was freed, so asking
  // for it loads it again and the count rises by one.
  EXPECT_EQ(events.GetCachedCount(), before);
  events.GetScriptRecord("big1.ysb");
  EXPECT_EQ(events.GetCachedCount(), before + 1);
}

TEST_F(EventManagerTest, RandomNumbersStayInRange) {
  TestManager events(fileSys.get());
  std::set<int32_t> seen;
  for (int i = 0; i < 600; ++i) {
    EXPECT_EQ(events.Rand(1), 0);
    EXPECT_EQ(events.Rand(0), 0);
    const int32_t n = events.Rand(6);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 6);
    seen.insert(n);
  }
  // With even odds, 600 draws miss one of the six values with a chance of about 6 x (5/6)^600,
  // which is practically zero, so this does not fail by bad luck.
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
