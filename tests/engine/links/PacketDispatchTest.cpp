/*
 * Checks that a packet's type picks the right handler from one of two separate maps, and that only
 * entries marked for tracing are reported. Handlers append to a call list owned by the test, and
 * the manager keeps its traces beside it, so each test compares both after dispatching.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NF1_CNetPacketDispatchManager.h"
#include "Net_NetMessangerData.h"
#include "Sys_CustomAssert.h"

using namespace qvk;

namespace {

struct Call {
  WORD id;
  UINT_PTR a, c, d;
  WORD type;
};

class Recorder : public CNNetPacketHandler {
 public:
  Recorder(WORD id, std::vector<Call>& calls) : CNNetPacketHandler(id), calls_(calls) {}
  int Handle(UINT_PTR a, const void* p, UINT_PTR c, UINT_PTR d) override {
    calls_.push_back({m_ushID, a, c, d, static_cast<const t_NNetMessangerData*>(p)->GetType()});
    return 1;
  }

 private:
  std::vector<Call>& calls_;
};

// A link's dispatch manager as the game makes one.
class Manager : public CNNetPacketDispatchManager {
 public:
  // The maps point at this object's own handlers, so they stay valid only as long as the manager
  // does. Type 51 has no trace flag and serves as the silent case.
  explicit Manager(std::vector<Call>& calls) : gs(7, calls), chat(9, calls) {
    m_Map1[51] = {&gs, "enter", 0};
    m_Map1[52] = {&gs, "leave", ENTRY_FLG_TRACE};
    m_Map2[60] = {&chat, "say", ENTRY_FLG_TRACE};
  }
  void OnTrace(WORD id, const char* name) override { traces.push_back("1:" + std::to_string(id) + name); }
  void OnTrace2(WORD id, const char* name) override { traces.push_back("2:" + std::to_string(id) + name); }
  std::vector<std::string> traces;

 private:
  Recorder gs, chat;
};

// The type is stored low byte first in bytes 1 and 2, where GetType finds it.
std::vector<BYTE> Packet(WORD type) {
  std::vector<BYTE> p(12, 0);
  p[1] = static_cast<BYTE>(type);
  p[2] = static_cast<BYTE>(type >> 8);
  p[3] = 12;
  return p;
}

TEST(PacketDispatch, CallsTheHandlerOfTheTypeAndTracesMarkedEntries) {
  NSetAssertOptions(11);
  std::vector<Call> calls;
  Manager m(calls);
  EXPECT_TRUE(m.Dispatch(1, Packet(51).data(), 3, 4));
  EXPECT_TRUE(m.Dispatch(5, Packet(52).data(), 6, 7));
  EXPECT_TRUE(m.Dispatch2(8, Packet(60).data()));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].id, 7);
  EXPECT_EQ(calls[0].type, 51);
  // The three pass-through values are checked as a sum: 1 + 3 + 4.
  EXPECT_EQ(calls[0].a + calls[0].c + calls[0].d, 8u);
  EXPECT_EQ(calls[1].type, 52);
  EXPECT_EQ(calls[1].d, 7u);
  EXPECT_EQ(calls[2].id, 9);
  EXPECT_EQ(calls[2].a, 8u);
  EXPECT_EQ(m.traces, (std::vector<std::string>{"1:7leave", "2:9say"}));
}

TEST(PacketDispatch, TypesWithoutEntryCallNothing) {
  NSetAssertOptions(11);
  std::vector<Call> calls;
  Manager m(calls);
  EXPECT_FALSE(m.Dispatch(0, Packet(60).data(), 0, 0)) << "map 2's type is not in map 1";
  EXPECT_FALSE(m.Dispatch2(0, Packet(51).data()));
  EXPECT_FALSE(m.Dispatch(0, Packet(53).data(), 0, 0));
  // A null packet counts as having no entry.
  EXPECT_FALSE(m.Dispatch(0, nullptr, 0, 0));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(m.traces.empty());
}

}  // namespace
