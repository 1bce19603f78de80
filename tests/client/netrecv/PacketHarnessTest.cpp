/*
 * Drives the sending and receiving sides of the packet test with a hand-set clock and without a
 * network. The sender hands its messages to the Send callback, which stores them in a Wire or
 * refuses them, and the tests play the other side by calling MarkAnswered. Nothing happens between
 * calls to FrameStep, so each test moves the clock first and then steps. A finished series stays
 * readable for the rest of its step and is removed by the next one.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include <Net_LeBytes.h>
#include <Sys_ExNameCRC.h>
#include <Sys_NSha1.h>

#include <cstring>
#include <vector>

#include "CPacketTestReceiver.h"
#include "CPacketTestSender.h"

namespace {

struct Wire {
  std::vector<std::vector<uint8_t>> packets;
  bool accept = true;
};

bool Send(void* context, const uint8_t* message) {
  auto* wire = static_cast<Wire*>(context);
  if (!wire->accept) return false;
  // The little-endian word at 12 is the length of the whole message, header included, so it gives
  // the number of bytes to copy.
  wire->packets.emplace_back(message, message + qvk::NGetLE32(message + 12));
  return true;
}

class PacketHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::UseTestClock(true);
    layer::SetTestClock(50000);
  }
  void TearDown() override { layer::UseTestClock(false); }
  void StepAfter(uint32_t ms) {
    layer::AdvanceTestClock(ms);
    sender.FrameStep();
  }

  // Must be declared before the sender, which is constructed with its address.
  Wire wire;
  CPacketTestSender sender{&wire, Send};
};

TEST_F(PacketHarness, EmptyTablesDoNothing) {
  CPacketTestReceiver receiver;
  sender.FrameStep();
  receiver.FrameStep();
  EXPECT_EQ(0u, sender.GetTestCount());
  EXPECT_EQ(0u, receiver.GetExpectedCount());
  EXPECT_TRUE(wire.packets.empty());
}

TEST_F(PacketHarness, SizesByMode) {
  // Mode 1 doubles from 1 up to the maximum: index 7 would give 128 and is cut to 100. Mode 2
  // grows by 1000 per index, so index 9 would give 10000 and is cut to 5000. Mode 0 gives the
  // maximum itself.
  const uint32_t pow2[] = {1, 2, 4, 8, 16, 32, 64, 100, 100};
  for (uint32_t k = 0; k < 9; ++k) EXPECT_EQ(pow2[k], CPacketTestSender::PacketSize(1, 100, k)) << k;
  EXPECT_EQ(1000u, CPacketTestSender::PacketSize(2, 5000, 0));
  EXPECT_EQ(3000u, CPacketTestSender::PacketSize(2, 5000, 2));
  EXPECT_EQ(5000u, CPacketTestSender::PacketSize(2, 5000, 9));
  EXPECT_EQ(77u, CPacketTestSender::PacketSize(0, 77, 5));
}

TEST_F(PacketHarness, ASeriesSendsEveryPacket3000MsApartAndEndsWhenAllAreAnswered) {
  const uint32_t test = sender.StartSeries(1, 100, 3);
  sender.FrameStep();
  ASSERT_EQ(1u, wire.packets.size());
  StepAfter(2999);
  EXPECT_EQ(1u, wire.packets.size()) << "less than 3,000 ms since the last send";
  StepAfter(1);
  StepAfter(3000);
  ASSERT_EQ(3u, wire.packets.size());
  const std::vector<uint8_t>& last = wire.packets[2];
  // A 56-byte header comes before the data. Its last fields are the CRC at 32 and the 20-byte
  // SHA-1 at 36, both taken over the data alone, which is all zeros.
  EXPECT_EQ(56u + 4, last.size());
  EXPECT_EQ(std::vector<uint8_t>(12, 0), std::vector<uint8_t>(last.begin(), last.begin() + 12));
  EXPECT_EQ(60u, qvk::NGetLE32(&last[12]));
  EXPECT_EQ(4u, qvk::NGetLE32(&last[16])) << "packet 2 of size mode 1 holds 4 bytes";
  EXPECT_EQ(test, qvk::NGetLE32(&last[20]));
  EXPECT_EQ(2u, qvk::NGetLE32(&last[24]));
  EXPECT_EQ(3u, qvk::NGetLE32(&last[28]));
  const uint8_t zeros[4] = {};
  EXPECT_EQ(CalcCRCDataVal(zeros, 4), qvk::NGetLE32(&last[32]));
  uint8_t digest[20];
  qvk::NCalcSha1(digest, zeros, 4);
  EXPECT_EQ(0, std::memcmp(digest, &last[36], 20));
  for (uint32_t i = 0; i < 3; ++i) sender.MarkAnswered(test, i, true);
  sender.FrameStep();
  EXPECT_NE(std::string::npos, sender.GetLastTrace().find("PacketNoMax(3)"));
  sender.FrameStep();
  EXPECT_EQ(0u, sender.GetTestCount()) << "a finished test is removed";
}

TEST_F(PacketHarness, UnansweredPacketsTimeOutAfter30000MsAndTheSeriesEndsInError) {
  sender.StartSeries(0, 10, 1);
  sender.FrameStep();
  StepAfter(30000);
  // The limit is exclusive: at exactly 30000 ms the packet is still waited for, and one more
  // millisecond times it out.
  EXPECT_EQ(1u, sender.GetTestCount());
  StepAfter(1);
  EXPECT_NE(std::string::npos, sender.GetLastTrace().find("エラーパケット数 1"));
  // The first series gets number 1. The pointer is good only until the next FrameStep, which
  // removes the finished test.
  const CPacketTestSender::t_Test* pTest = sender.Find(1);
  ASSERT_NE(nullptr, pTest);
  EXPECT_TRUE(pTest->m_Packets[0]->m_bTimedOut);
  EXPECT_TRUE(pTest->m_bFinished);
  sender.FrameStep();
  EXPECT_EQ(0u, sender.GetTestCount());
}

TEST_F(PacketHarness, AFailedSendEndsTheSeries) {
  wire.accept = false;
  sender.StartSeries(0, 10, 5);
  sender.FrameStep();
  ASSERT_NE(nullptr, sender.Find(1));
  EXPECT_TRUE(sender.Find(1)->m_bFinished);
  // The refused packet counts as sent, and the other four are not tried.
  EXPECT_EQ(1u, sender.Find(1)->m_dwSent);
}

TEST_F(PacketHarness, TheReceivingSideGivesUpAfter60000Ms) {
  CPacketTestReceiver receiver;
  // The second argument is the test number, which the trace below shows as TestNo:4; the first
  // tells the packets apart.
  receiver.Expect(1, 4);
  receiver.Expect(2, 4);
  receiver.MarkDone(2);
  receiver.FrameStep();
  EXPECT_EQ(1u, receiver.GetExpectedCount()) << "a done packet is deleted";
  layer::AdvanceTestClock(60000);
  receiver.FrameStep();
  EXPECT_TRUE(receiver.GetLastTrace().empty());
  layer::AdvanceTestClock(1);
  // This step, at 60001 ms, gives up and writes the trace; the entry itself goes in the following
  // step.
  receiver.FrameStep();
  EXPECT_NE(std::string::npos, receiver.GetLastTrace().find("TestNo:4"));
  receiver.FrameStep();
  EXPECT_EQ(0u, receiver.GetExpectedCount());
}

}  // namespace
