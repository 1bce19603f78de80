// A townsman as the loopback server announces it (no look id, no
// character-kind record) is drawn from the first character set; its sprite,
// which the pointer's picks hit-test, must come from the same set, or the
// figure stands there and a click on it walks past it. Targeted, a left click
// on its body asks the server to check it.
#include "HeroHitBoxFixture.h"

#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "loopback/ShopAnswers.h"

#include <Net_LeBytes.h>

namespace {

class NpcCheckClick : public sampleskit::HeroHitBoxFixture {};

TEST_F(NpcCheckClick, ATargetedTownsmanIsCheckedByALeftClickOnItsBody) {
  EnterField();
  constexpr uint64_t kKeeper = loopback::ShopAnswers::kShopkeeperId;
  // Two lattice points east of the own character: 64 pixels right of its feet.
  servers.m_Game.SendTo(0, loopback::StandingNpcMessage(kKeeper, u"道具屋", servers.m_Game.m_dwFloorId,
                                                        int16_t(own->m_nCellX + 2), int16_t(own->m_nCellY)));
  CActorManagerCl& actors = *Context()->m_pActorManager;
  ASSERT_TRUE(Until([&] { return actors.Find(kKeeper) != nullptr; }, 200));
  CActorCl* keeper = actors.Find(kKeeper);
  ASSERT_TRUE(UntilLoaded([&] { return keeper->GetLook() != nullptr && keeper->GetLook()->IsReady(); }));
  ASSERT_NE(keeper->GetSprite(), nullptr) << "drawn, the townsman has a sprite to pick";
  own->m_qwTargetUid = kKeeper;  // as the Tab key leaves it
  ClickAt(POINT{fieldtest::kFeetX + 64, fieldtest::kFeetY - 20}, 0);
  ASSERT_TRUE(Until([&] { return !GameMessages(198).empty(); }, 50)) << "the check request";
  const std::vector<uint8_t> check = GameMessages(198)[0].m_Bytes;
  ASSERT_EQ(check.size(), 48u);
  EXPECT_EQ(qvk::NGetLE64(&check[24]), kKeeper);
  EXPECT_EQ(check[45], 1) << "the left button's check byte";
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
