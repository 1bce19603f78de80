// The server-status query's roads when answers are lost, on the test clock
// against fake status services: the resends and their waits, the fall-back
// from UDP to TCP, the move to the next address, and the world list's
// restart of the query five minutes after it ended.
#include "LoginFixture.h"

#include "CServerStatusQuery.h"
#include "fake/FakeStatusServer.h"

#include <layer/clock.h>

namespace logintest {
namespace {

constexpr uint32_t kStepMs = 10;

class StatusQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA wsa;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
    layer::UseTestClock(true);
  }
  void TearDown() override {
    query.Release();
    layer::UseTestClock(false);
    WSACleanup();
  }
  static t_StatusAddress AddressOf(const fake::FakeStatusServer& server) {
    return {"127.0.0.1", static_cast<uint32_t>(server.UdpPort()), static_cast<uint32_t>(server.TcpPort())};
  }
  static void Answering(fake::FakeStatusServer& server, const char* world) {
    server.m_dwServerNum = 1;
    server.m_Records = {fake::FakeStatusServer::Record(0x7F000002, 0, world, 0, 0, 0)};
  }
  // One step: the query polled, the servers pumped, the clock on by a step.
  void Step(std::initializer_list<fake::FakeStatusServer*> servers) {
    query.Poll();
    for (fake::FakeStatusServer* s : servers) s->Pump();
    layer::AdvanceTestClock(kStepMs);
  }

  CServerStatusQuery query;
};

TEST_F(StatusQueryTest, LostCountRequestsAreSentAgainAfterThreeToSevenSecondsThenOverTcp) {
  fake::FakeStatusServer server;
  server.m_bSilent = true;
  ASSERT_TRUE(query.Setup({AddressOf(server)}));
  ASSERT_EQ(1u, query.Start());
  // The time of each request the service read, until the query connects over TCP.
  std::vector<uint32_t> sentAt;
  uint32_t tcpAt = 0;
  const uint32_t start = timeGetTime();
  for (uint32_t t = 0; t < 60000 && tcpAt == 0; t += kStepMs) {
    const size_t before = server.m_Requests.size();
    Step({&server});
    if (server.m_Requests.size() > before) sentAt.push_back(timeGetTime() - kStepMs - start);
    if (server.HasConnection()) tcpAt = timeGetTime() - kStepMs - start;
  }
  ASSERT_EQ(6u, sentAt.size()) << "the request and five resends over UDP";
  for (size_t i = 1; i < sentAt.size(); ++i) {
    const uint32_t wait = sentAt[i] - sentAt[i - 1];
    const uint32_t rule = static_cast<uint32_t>(i + 2) * 1000;  // 3, 4, 5, 6, 7 s
    EXPECT_GT(wait, rule) << "resend " << i;
    EXPECT_LE(wait, rule + 3 * kStepMs) << "resend " << i;
  }
  ASSERT_NE(0u, tcpAt) << "no fall-back to TCP";
  EXPECT_LE(tcpAt - sentAt.back(), 3 * kStepMs) << "the poll after the fifth resend goes over to TCP";
  // Over TCP the count request goes out on the new link.
  for (int i = 0; i < 5; ++i) Step({&server});
  EXPECT_EQ(7u, server.m_Requests.size());
}

TEST_F(StatusQueryTest, AServiceThatAnswersOnlyOverTcpFillsTheList) {
  fake::FakeStatusServer server;
  server.m_bSilent = true;
  Answering(server, "Tcp");
  ASSERT_TRUE(query.Setup({AddressOf(server)}));
  query.Start();
  for (uint32_t t = 0; t < 120000 && query.GetState() != CServerStatusQuery::kFinished; t += kStepMs) {
    server.m_bSilent = !server.HasConnection();
    Step({&server});
  }
  ASSERT_EQ(CServerStatusQuery::kFinished, query.GetState());
  ASSERT_EQ(1u, query.GetResults().size());
  EXPECT_STREQ("Tcp", reinterpret_cast<const char*>(query.GetResults()[0].m_abyName));
}

TEST_F(StatusQueryTest, AnAddressThatAnswersNeitherWayIsLeftForTheNext) {
  fake::FakeStatusServer silent;
  silent.m_bSilent = true;
  fake::FakeStatusServer second;
  Answering(second, "Second");
  ASSERT_TRUE(query.Setup({AddressOf(silent), AddressOf(second)}));
  query.Start();
  uint32_t t = 0;
  for (; t < 10 * 60000 && query.GetState() != CServerStatusQuery::kFinished; t += kStepMs)
    Step({&silent, &second});
  ASSERT_EQ(CServerStatusQuery::kFinished, query.GetState()) << "the query does not wait for ever";
  EXPECT_TRUE(silent.HasConnection()) << "the silent address was asked over TCP too";
  ASSERT_EQ(1u, query.GetResults().size()) << "only the second address answered";
  EXPECT_STREQ("Second", reinterpret_cast<const char*>(query.GetResults()[0].m_abyName));
  EXPECT_FALSE(second.m_Requests.empty());
  EXPECT_TRUE(query.Poll()) << "finished";
}

// The world list restarts its finished query five minutes after it first
// saw it idle, and not before; the new run's answers replace the old ones.
using WorldListQueryTest = LoginFixture;

TEST_F(WorldListQueryTest, TheQueryStartsAgainFiveMinutesAfterItEnded) {
  EnterWorldSelect();
  AwaitWorlds(1);
  fake::FakeStatusServer& status = *servers.m_pStatus;
  // The query ended with the list; the task notes it at its next step.
  Pump();
  const uint32_t stamp = timeGetTime();
  const size_t asked = status.m_Requests.size();
  while (timeGetTime() - stamp < 300000 - 1000) Pump(1000);
  EXPECT_EQ(asked, status.m_Requests.size()) << "nothing asked before the five minutes";
  for (int i = 0; i < 6; ++i) Pump(1000);
  EXPECT_GT(status.m_Requests.size(), asked) << "asked again once they passed";
  // The answers of the new run replace those of the old: the world shows once.
  AwaitWorlds(1);
  for (int i = 0; i < 10; ++i) Pump();
  EXPECT_EQ(1, WorldWnd().GetList().GetRowCount());
}

}  // namespace
}  // namespace logintest
