/*
 * Tests the process system through probe processes that write the calls they get into a shared
 * event list. The fixture restarts the numbering and empties the list before a test; the tests
 * then register probes, step or destroy them through the system, and compare the results with
 * exact values. The probes also check from inside their callbacks that the system names them as
 * the current process. Probes kept on the stack serve for registrations that must be refused,
 * since the system must not take ownership of them.
 */
#include <Gam_CNVrpSys.h>
#include <Sys_CustomAssert.h>
#include "AssertRecorder.h"

#include <layer/clock.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvk::CNVrpProcess;
using qvk::CNVrpSys;
using qvk::t_NFrameInfo;

std::vector<std::string> g_events;

class ProbeProcess : public CNVrpProcess {
 public:
  explicit ProbeProcess(std::string tag) : m_tag(std::move(tag)) {}
  // Notes which process is current while this one is destroyed.
  ~ProbeProcess() override {
    // A probe that was refused has no owner, so the lookup is skipped and the note says none. The
    // cast holds because these tests register only ProbeProcess objects.
    const auto* current =
        GetOwner() ? static_cast<const ProbeProcess*>(GetOwner()->GetCurrentProcess()) : nullptr;
    g_events.push_back("delete:" + m_tag + " current:" + (current ? current->m_tag : "none"));
  }
  void Exec(const t_NFrameInfo& info, bool bForeground) override {
    m_last = info;
    g_events.push_back("exec:" + m_tag + (bForeground ? ":fg" : ""));
    // The extra event appears only on a mismatch, so it breaks the exact lists that tests compare.
    if (GetOwner()->GetCurrentProcess() != this) g_events.push_back("not-current");
  }
  void OnKill() override {
    g_events.push_back("kill:" + m_tag);
    if (GetOwner()->GetCurrentProcess() != this) g_events.push_back("not-current");
  }
  t_NFrameInfo m_last{};

 private:
  std::string m_tag;
};

class VrpSysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    g_events.clear();
    // Without this call CreateProcess returns 0, as NumberingMustBeStartedFirst shows; after it
    // the first process gets ID 1.
    m_sys.ResetProcessId();
  }
  CNVrpSys m_sys;
};

TEST_F(VrpSysTest, FirstProcessIsForegroundAndCurrentAtOnce) {
  auto* main = new ProbeProcess("main");
  EXPECT_EQ(m_sys.CreateProcess("main", main), 1u);
  EXPECT_EQ(m_sys.GetFgProcess(), main);
  EXPECT_EQ(m_sys.GetCurrentProcess(), main);
  EXPECT_EQ(main->GetName(), "main");
  EXPECT_EQ(main->GetProcessId(), 1u);
  EXPECT_EQ(main->GetOwner(), &m_sys);

  auto* second = new ProbeProcess("b");
  EXPECT_EQ(m_sys.CreateProcess("b", second), 2u);
  EXPECT_EQ(m_sys.GetFgProcess(), main);
  EXPECT_EQ(m_sys.FindProcessByName("b"), second);
  EXPECT_EQ(m_sys.FindProcessByName("c"), nullptr);
}

TEST_F(VrpSysTest, RefusalsRegisterNothing) {
  testsupport::ExpectAssert("Gam_CNVrpSys.cpp: !\"名前がすでに使われています\"");
  // Two reports: one for the empty name, one for the null name.
  testsupport::ExpectAssert("Gam_CNVrpSys.cpp: !\"名前が設定されていない\"", 2);
  testsupport::ExpectAssert("Gam_CNVrpSys.cpp: pProcess != 0");
  ASSERT_EQ(m_sys.CreateProcess("main", new ProbeProcess("main")), 1u);
  ProbeProcess refused("x");
  EXPECT_EQ(m_sys.CreateProcess("main", &refused), 0u);
  EXPECT_EQ(m_sys.CreateProcess("", &refused), 0u);
  EXPECT_EQ(m_sys.CreateProcess(nullptr, &refused), 0u);
  EXPECT_EQ(m_sys.CreateProcess("y", nullptr), 0u);
  EXPECT_EQ(refused.GetOwner(), nullptr);
  EXPECT_EQ(m_sys.GetProcessCount(), 1u);
}

TEST_F(VrpSysTest, NumberingMustBeStartedFirst) {
  testsupport::ExpectAssert("Gam_CNVrpSys.cpp: !\"ＩＤを取得できなかった\"");
  CNVrpSys fresh;
  ProbeProcess p("p");
  EXPECT_EQ(fresh.CreateProcess("p", &p), 0u);
  EXPECT_EQ(fresh.GetProcessCount(), 0u);
}

TEST_F(VrpSysTest, RunsEveryProcessInCreationOrderWithTheFrameRecord) {
  auto* a = new ProbeProcess("a");
  auto* b = new ProbeProcess("b");
  m_sys.CreateProcess("a", a);
  m_sys.CreateProcess("b", b);
  // Last step, step count 3, index 2, 50 ms: b must receive all four unchanged.
  m_sys.Exec({true, 3, 2, 50}, 8);
  EXPECT_EQ(g_events, (std::vector<std::string>{"exec:a:fg", "exec:b"}));
  EXPECT_EQ(b->m_last.m_uStepCount, 3u);
  EXPECT_EQ(b->m_last.m_uStepIndex, 2u);
  EXPECT_EQ(b->m_last.m_uElapsedMs, 50u);
  EXPECT_TRUE(b->m_last.m_bLastStep);
  // Each probe was current during its own Exec; afterwards the foreground process is current
  // again.
  EXPECT_EQ(m_sys.GetCurrentProcess(), a);
}

TEST_F(VrpSysTest, YieldsAfterEveryIntervalthProcess) {
  for (const char* name : {"a", "b", "c"}) m_sys.CreateProcess(name, new ProbeProcess(name));
  layer::UseTestClock(true);
  layer::TakeTestClockSleeps();
  // With three processes and an interval of 2, one call yields once, after b. Two calls therefore
  // give two sleeps of 0; a count carried from one call to the next would pass 2, 4 and 6 and give
  // three.
  m_sys.Exec({true, 1, 0, 16}, 2);
  m_sys.Exec({true, 1, 0, 16}, 2);
  EXPECT_EQ(layer::TakeTestClockSleeps(), (std::vector<uint32_t>{0, 0}));
  layer::UseTestClock(false);
}

TEST_F(VrpSysTest, DestroyAllKillsTheForegroundLast) {
  for (const char* name : {"main", "b", "c"}) m_sys.CreateProcess(name, new ProbeProcess(name));
  g_events.clear();
  m_sys.DestroyAllProcesses();
  // A background process is current during its OnKill; once it is taken out
  // the foreground process is current again while it is destroyed.
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"kill:b", "delete:b current:main", "kill:c", "delete:c current:main",
                                      "kill:main", "delete:main current:none"}));
  EXPECT_EQ(m_sys.GetProcessCount(), 0u);
  EXPECT_EQ(m_sys.FindProcessByName("main"), nullptr);
  EXPECT_EQ(m_sys.GetFgProcess(), nullptr);
  EXPECT_EQ(m_sys.GetCurrentProcess(), nullptr);
}

}  // namespace
