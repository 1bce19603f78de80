// The game-server link's own messages (the answer to its entry, 5 of 9 bytes;
// the echo request, 1 of 10 bytes) go to the link, never to the game's
// receive handler: a normal session logs no dropped message. A game message
// too short for its header is still dropped with its line.
#include "NetContextFixture.h"
#include "RecvPacketClToGs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class LinkMessages : public zorvtest::NetContextFixture {};

TEST_F(LinkMessages, TheLinksOwnMessagesLeaveNoDroppedLine) {
  EnterRoom();
  servers.m_Game.SendEchoRequest();
  const auto echoed = [&] {
    return std::any_of(servers.m_Game.received.begin(), servers.m_Game.received.end(),
                       [](const fake::FrameMsg& m) { return m.Type() == 1; });
  };
  ASSERT_TRUE(Until(echoed)) << "the link answers the echo itself";
  Settle(10);
  // Nine bytes of game type 60: too short for the game's header.
  const std::vector<uint8_t> shortGame = {0, 60, 0, 9, 0, 0, 0, 0, 0};
  RecvPacketClToGs(nullptr, shortGame.data(), static_cast<int>(shortGame.size()),
                   static_cast<int>(shortGame.size()));
  const std::string text = log.Text();
  EXPECT_EQ(text.find("message 5 of"), std::string::npos) << text;
  EXPECT_EQ(text.find("message 1 of"), std::string::npos) << text;
  EXPECT_NE(text.find("message 60 of 9 bytes dropped (header or size)"), std::string::npos) << text;
}

}  // namespace
