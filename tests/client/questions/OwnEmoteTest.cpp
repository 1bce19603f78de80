// The running client's own emote (a motion emote of a shortcut): the game's
// play hooks send the motion request for the own actor while it is free to
// act, and nothing otherwise.
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CPlayHooksCl.h"
#include "QuestionFixture.h"

namespace {

using namespace questiontest;

class OwnEmoteTest : public QuestionFixture {
 protected:
  OwnEmoteTest() : QuestionFixture({}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    ASSERT_NE(game->m_pPlayHooks, nullptr);
    context->m_pPlayHooks = game->m_pPlayHooks;
    own = new CActorCl;
    own->m_qwUid = kOwnId;
    own->m_dwFloorId = kOwnFloor;
    own->m_byOwn = 1;
    ASSERT_TRUE(game->m_pActorManager->Add(own));
  }

  CActorCl* own = nullptr;
};

TEST_F(OwnEmoteTest, TheEmoteGoesOutAsTheOwnActorsMotionRequestWhileItCanAct) {
  game->m_pPlayHooks->PlayOwnEmote(4);
  const auto sent = Sent(73);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 32u);
  EXPECT_EQ(U64At(sent[0], 12), kOwnId);
  EXPECT_EQ(U32At(sent[0], 20), kOwnFloor);
  EXPECT_EQ(U32At(sent[0], 24), 4u);
  EXPECT_EQ(sent[0][28], 0xFF) << "no motion argument";

  // Carried by another actor or in a battle, the actor cannot act.
  own->SetCarry(1, 0x77, kOwnId);
  game->m_pPlayHooks->PlayOwnEmote(5);
  own->SetCarry(0, 0, 0);
  own->m_qwBattleId = 9;
  game->m_pPlayHooks->PlayOwnEmote(6);
  EXPECT_EQ(Sent(73).size(), 1u);
}

TEST_F(OwnEmoteTest, WithoutTheOwnActorNothingIsSent) {
  game->m_pActorManager->RemoveAndDelete(kOwnId);
  game->m_pPlayHooks->PlayOwnEmote(4);
  EXPECT_TRUE(Sent(73).empty());
}

}  // namespace
