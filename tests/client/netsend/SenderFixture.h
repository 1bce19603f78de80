// The request senders against the loopback game server: logged in, in the
// game server's room, with a known own player and the test clock set, so
// that every field of a request is known before it is sent.
#pragma once

#include <gtest/gtest.h>
#include <layer/clock.h>

#include <functional>
#include <vector>

#include "NetContextFixture.h"
#include "net/WireBytes.h"

namespace sendtest {

constexpr uint64_t kOwnId = 0x1122334455667788ull;
constexpr uint32_t kOwnWord = 0x0A0B0C0D;
constexpr uint64_t kBattleId = 0x0102030405060708ull;
constexpr uint64_t kTargetId = 0x1111222233334444ull;
constexpr uint32_t kClock = 5000000;
// 2024-01-02 03:04:05.678 UTC in 100 ns units since 1601.
constexpr uint64_t kFileTime = 133486550456780000ull;

class SenderFixture : public zorvtest::NetContextFixture {
 protected:
  void SetUp() override {
    NetContextFixture::SetUp();
    EnterRoom();
    hooks.m_Own.m_qwId = kOwnId;
    hooks.m_Own.m_dwFloorId = kOwnWord;
    hooks.m_Own.m_qwBattleId = kBattleId;
    hooks.m_Own.m_qwTargetId = kTargetId;
    hooks.m_Own.m_Name = u"ジョン";
    layer::UseTestClock(true);
    layer::SetTestClock(kClock);
    layer::SetTestSystemTime(kFileTime);
  }
  void TearDown() override {
    layer::UseTestClock(false);
    NetContextFixture::TearDown();
  }
  // The messages of the game server's log after the call, each with the
  // engine's number put back to the placeholder.
  std::vector<std::vector<uint8_t>> SentBy(const std::function<void()>& send) {
    const size_t before = servers.m_Game.m_Log.size();
    send();
    Settle(8);
    std::vector<std::vector<uint8_t>> sent;
    for (size_t i = before; i < servers.m_Game.m_Log.size(); ++i)
      if (servers.m_Game.m_Log[i].m_ushType >= 51)
        sent.push_back(nettest::WithNumber(servers.m_Game.m_Log[i].m_Bytes));
    return sent;
  }
};

}  // namespace sendtest
