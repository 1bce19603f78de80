// A battle notice also goes to the chat windows as a system line, as it
// stands, unless it is silent.
#include "CNoticeBoard.h"

#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "PlayContextFixture.h"
#include "SysMsgOutput.h"

namespace {

using NoticeLines = zorvtest::PlayContextFixture;

TEST_F(NoticeLines, NoticesReachTheChatAsTheyStandUnlessSilent) {
  CNoticeBoard board;
  board.AddNotice(u"100% の力で%sに参加", 0xFFFFFFFF, 1.0f, 120, false, 4);
  board.AddNotice(u"静かに", 0xFFFFFFFF, 1.0f, 120, true, 4);
  board.AddNotice(u"逃げた", 0xFF00FF00, 2.0f, 60, false, 32);
  const auto& history = context->m_pUIManager->GetChatManager()->GetHistory();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].strText, u"100% の力で%sに参加");
  EXPECT_EQ(history[0].dwChatType, 14u);
  EXPECT_EQ(history[0].dwColor, GetLineColor(4));
  EXPECT_EQ(history[1].strText, u"逃げた");
  EXPECT_EQ(history[1].dwColor, kColour32);
  ASSERT_EQ(board.GetNotices().size(), 3u);
  EXPECT_EQ(board.GetNotices().back().fSpeed, 2.0f);
  EXPECT_EQ(board.GetNotices().back().dwHold, 60u);
}

}  // namespace
