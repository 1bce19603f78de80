// The loopback game server's blessings of the own character: after the first
// walk one message 178 about it (floor at 16, the character at 28) carries
// the buff run 97 (the character), 98 (id, icon group, icon number,
// duration in 1/60 s, status set) and 99 (id, text) for each buff, then 100;
// never again, and nothing while the answer is off. The client takes them
// into the own actor's buff list, which the status icons read.
#include <gtest/gtest.h>

#include "../dispatch/BattleDispatchHooks.h"
#include "../dispatch/DispatchFixture.h"
#include "ActorStatusIcons.h"
#include "CActionBuffListCl.h"
#include "CActorCl.h"
#include "loopback/OwnBuffAnswers.h"
#include "net/WireBytes.h"

#include <string>
#include <vector>

namespace {

using nettest::WireBytes;

constexpr uint32_t kGameFloor = 7;

loopback::OwnBuffAnswers OneBuff(bool bOn) {
  loopback::OwnBuffAnswers answers;
  answers.m_bAnswer = bOn;
  answers.m_Buffs = {{701, 8, 0, 1800, u"加護"}};
  return answers;
}

TEST(LoopbackOwnBuffs, TheFirstWalkBringsTheBuffRunOnce) {
  loopback::OwnBuffAnswers answers = OneBuff(true);
  const std::vector<uint8_t> sent = answers.AfterWalk(0xC0FFEE, kGameFloor);
  WireBytes m;
  m.Head(0, 178, 112, 0xFFFFFFFF).U32(112).U32(kGameFloor).U64(0).U64(0xC0FFEE).U32(0);
  m.U16(97).U16(3).U64(0xC0FFEE);
  m.U16(98).U16(8).U32(701).U32(8).U32(0).U32(1800).U32(0).U32(0).U32(0);
  m.U16(99).U16(5).U32(701).U32(0).U16(u'加').U16(u'護').U16(0).U16(0);
  m.U16(100).U16(1).U16(0).U16(1);
  EXPECT_EQ(sent, m.bytes);
  EXPECT_TRUE(answers.AfterWalk(0xC0FFEE, kGameFloor).empty()) << "once";
  loopback::OwnBuffAnswers off = OneBuff(false);
  EXPECT_TRUE(off.AfterWalk(0xC0FFEE, kGameFloor).empty());
}

// The client's own side of message 178 behind the fixture's play hooks.
class LoopbackOwnBuffsInClient : public dispatchtest::DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    if (HasFatalFailure()) return;
    hooks.m_pManager = play.m_pManager;
    hooks.m_dwFloorId = play.m_dwFloorId;
    context->m_pPlayHooks = &hooks;
  }
  dispatchtest::BattleHooks hooks;
};

TEST_F(LoopbackOwnBuffsInClient, TheOwnActorCarriesThemForTheStatusIcons) {
  loopback::OwnBuffAnswers answers;
  answers.m_bAnswer = true;
  Receive(answers.AfterWalk(kOwn, kFloor));
  ASSERT_NE(own->m_pBuffs, nullptr);
  const CStatusBuffList buffs = StatusBuffsOf(*own);
  ASSERT_EQ(buffs.size(), answers.m_Buffs.size());
  for (size_t i = 0; i < buffs.size(); ++i) {
    EXPECT_EQ(buffs[i].dwId, answers.m_Buffs[i].m_dwId);
    const t_ActionBuff* buff = own->m_pBuffs->Find(answers.m_Buffs[i].m_dwId);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->m_Text, answers.m_Buffs[i].m_Text);
  }
}

}  // namespace
