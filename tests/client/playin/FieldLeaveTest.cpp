// Leaving the field: the actors the receive context asked the server for
// belong to the floor left behind and are forgotten with it.
#include "PlayInFixture.h"

#include "CActorCl.h"
#include "CGameNetClToGs.h"

#include <vector>

namespace {

using playintest::PlayInTest;

class FieldLeave : public PlayInTest {
 protected:
  // The server's logout notice (306) without a request's number.
  static std::vector<BYTE> LogoutNotice() {
    std::vector<BYTE> logout(28, 0);
    logout[1] = 306 & 0xFF;
    logout[2] = 306 >> 8;
    logout[3] = 28;
    std::fill(logout.begin() + 5, logout.begin() + 9, 0xFF);
    return logout;
  }
};

TEST_F(FieldLeave, TheActorsAskedForAreForgottenWhenTheFieldIsLeft) {
  EnterField();
  CGameNetClToGs& receive = *net->m_pGameNet;
  const uint32_t floorId = Context()->m_pActorManager->GetOwnActor()->m_dwFloorId;
  // More than the few frames to the title can ask for (one id every 200 ms).
  constexpr uint64_t kFirstUnknown = 0x7000000000ull;
  for (uint64_t id = kFirstUnknown; id < kFirstUnknown + 100; ++id)
    ASSERT_EQ(receive.FindActorOrRequest(id, floorId, true), nullptr);
  ASSERT_EQ(receive.GetQueueLength(), 100u);
  servers.m_Game.SendTo(0, LogoutNotice());
  ASSERT_TRUE(WhileServersRun([&] { return FramesUntil([&] { return Mode() == kModeReturnTitle; }); }));
  EXPECT_EQ(receive.GetQueueLength(), 0u);
  EXPECT_FALSE(receive.IsQueued(kFirstUnknown + 99));
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
