// The staged end of a session whose servers read but never answer: each way
// in ends with the hard close once the end has waited 12,000 ms on the test
// clock (a stage's own limit would be 60 s or more), says so in the log,
// closes both links and leaves no thread behind.
#include <gtest/gtest.h>

#include <NF1_CNetFrmCl.h>
#include <layer/clock.h>

#include "CNetContextCl.h"
#include "NetContextFixture.h"

#include <filesystem>
#include <iterator>
#include <string>

namespace {

using zorvtest::NetContextFixture;

size_t Threads() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                           std::filesystem::directory_iterator()));
}

enum class Master { kInRoom, kSoftShut, kLoggedIn };

struct t_EndCase {
  const char* name;
  Master master;
  bool logoutFirst;  // LogoutAndClose, else EndSession
};

class SilentPeerEnd : public NetContextFixture, public ::testing::WithParamInterface<t_EndCase> {
 protected:
  void TearDown() override {
    layer::UseTestClock(false);
    NetContextFixture::TearDown();
  }
};

TEST_P(SilentPeerEnd, TheStagedEndGivesUpAfterItsLimitAndClosesTheLinks) {
  const t_EndCase& c = GetParam();
  qvk::CNNetCtlCL1& ctl = *context->m_pNetCtl;
  if (c.master == Master::kLoggedIn) {
    Login();
  } else {
    EnterRoom();
  }
  if (c.master == Master::kSoftShut) {
    ASSERT_EQ(1, ctl.StartFakeShoutClToMs());
    ASSERT_TRUE(Until([&] { return ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_FAKEOK; }));
  }
  const size_t threads = Threads();
  // From now on the servers read and answer nothing, and time is the test
  // clock's, which the end's 1 ms sleeps move.
  servers.SetSilent(true);
  layer::UseTestClock(true);
  layer::SetTestClock(1000000);
  const DWORD start = timeGetTime();
  EXPECT_FALSE(c.logoutFirst ? context->LogoutAndClose() : context->EndSession());
  const DWORD waited = timeGetTime() - start;
  EXPECT_GE(waited, CNetContextCl::kEndWaitLimitMs);
  EXPECT_LE(waited, CNetContextCl::kEndWaitLimitMs + 2);
  EXPECT_EQ(qvk::NETFRMCL1_CLTOMS_STS_NON, ctl.GetStatusClToMs());
  EXPECT_EQ(qvk::NETFRMCL1_CLTOGS_STS_NON, ctl.GetStatusClToGs());
  EXPECT_EQ(threads, Threads());
  EXPECT_NE(log.Text().find("network: no end from the servers within 12000 ms, links closed"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, SilentPeerEnd,
                         ::testing::Values(t_EndCase{"LeavingTheRoom", Master::kInRoom, false},
                                           t_EndCase{"ReconnectingToTheMasterFirst", Master::kSoftShut,
                                                     false},
                                           t_EndCase{"LoggingOutFirst", Master::kLoggedIn, true}),
                         [](const ::testing::TestParamInfo<t_EndCase>& info) { return info.param.name; });

}  // namespace
