// The circle against the loopback game server: the data of the worn card's
// circle comes back through the receive path, with the own character as
// its leader and the other character as a member; founding is answered.
#include "GuildFixture.h"

#include "CGameContextCl.h"
#include "CPlayHooksCl.h"

namespace {

using namespace guildtest;

class GuildLoopbackTest : public GuildFixture {
 protected:
  void SetUp() override {
    GuildFixture::SetUp();
    servers.m_Game.m_qwWalkerId = kMateId;
    servers.m_Game.m_WalkerName = u"相棒";
    context->m_pPlayHooks = game->m_pPlayHooks;
  }
};

TEST_F(GuildLoopbackTest, TheCircleOfTheCardArrivesAndCountsTheOwnCharacter) {
  ASSERT_TRUE(guilds->RequestInfo(kCircle));
  ASSERT_TRUE(Until([&] { return guilds->FindGuild(kCircle) != nullptr; }, 400)) << "no circle data came";
  const CGuildDataCl* pData = guilds->FindGuild(kCircle);
  EXPECT_EQ(pData->CountMembers(), 2);
  ASSERT_NE(pData->FindMember(kMateId), nullptr);
  EXPECT_EQ(pData->FindMember(kMateId)->m_Name, u"相棒");
  EXPECT_TRUE(guilds->IsIdle());
  EXPECT_EQ(own->GetSlot16CircleId(), kCircle);
}

TEST_F(GuildLoopbackTest, FoundingIsAnsweredWithTheName) {
  const size_t mark = Lines().size();
  ASSERT_TRUE(guilds->RequestCreate(kCardKey, u"白猫団"));
  ASSERT_TRUE(Until([&] { return guilds->IsIdle(); }, 400));
  EXPECT_EQ(LinesSince(mark), std::vector<std::u16string>{u"サークル: 白猫団 を設立しました！"});
}

}  // namespace
