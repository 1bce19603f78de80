// The character state message's notice over a field actor reaches the
// message balloons: three lines from three messages, each formatted with
// the two names and the server's text, in the colours of ids 122 to 124,
// shown for the default 180 frames and closing by themselves.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CMsgBalloonManager.h"
#include "CPlayStateHooksCl.h"
#include "PlayContextFixture.h"
#include "SysMsgOutput.h"

namespace {

using namespace zorvtest;

class MessageBalloonHook : public PlayContextFixture {
 protected:
  MessageBalloonHook()
      : PlayContextFixture({{7527, u"%sから%sへ"}, {7528, u"%s:%s:「%s」"}, {7529, u""}, {7530, u"%sの番"}}) {}
};

TEST_F(MessageBalloonHook, TheNoticeTakesItsThreeLinesFromTheMessages) {
  CActorCl actor;
  actor.m_qwUid = 0x55;
  CPlayStateHooksCl hooks;
  hooks.ShowMessageBalloon(&actor, 7527, u"アリス", u"ボブ", u"%s剣");
  const CMsgBalloonChara* holder = context->m_pMsgBalloons->FindChara(0x55);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->GetMessages().size(), 1u);
  const t_MsgBalloonMsg& notice = holder->GetMessages()[0];
  EXPECT_EQ(notice.astrText[0], u"アリスからボブへ");
  EXPECT_EQ(notice.astrText[1], u"アリス:ボブ:「%s剣」") << "the server's text is never a format";
  EXPECT_EQ(notice.astrText[2], u"");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(notice.adwColor[i], GetLineColor(122 + i));
  EXPECT_EQ(notice.iCountdown, 180);
  EXPECT_TRUE(notice.bAutoClose);

  // The second character's notice starts at its own message and replaces nothing else.
  hooks.ShowMessageBalloon(&actor, 7530, u"アリス", u"ボブ", u"");
  ASSERT_EQ(holder->GetMessages().size(), 1u) << "a new notice replaces the old one";
  EXPECT_EQ(holder->GetMessages()[0].astrText[0], u"アリスの番");
  EXPECT_EQ(holder->GetMessages()[0].astrText[1], u"") << "a missing message gives an empty line";
}

}  // namespace
