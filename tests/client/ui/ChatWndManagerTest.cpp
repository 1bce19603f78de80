#include <gtest/gtest.h>

#include <string>

#include "CGWChatWndManager.h"

namespace {

// The history keeps the last 100 lines, oldest first, with what each line
// came with; the 101st line pushes the first out.
TEST(ChatWndManagerTest, HistoryKeepsTheLast100Lines) {
  CGWChatWndManager manager;
  for (uint32_t i = 1; i <= 101; ++i)
    manager.AddLine(i % 20, 1u << (i % 6), i, (u"line " + std::u16string(1, char16_t(u'0' + i % 10))).c_str(),
                    0xFF000000 | i);
  const auto& history = manager.GetHistory();
  ASSERT_EQ(history.size(), 100u);
  EXPECT_EQ(history.front().dwChatType, 2u % 20);
  EXPECT_EQ(history.front().dwColor, 0xFF000002u);
  EXPECT_EQ(history.front().dwFlags, 2u);
  EXPECT_EQ(history.front().strText, u"line 2");
  EXPECT_EQ(history.back().dwColor, 0xFF000065u);
  EXPECT_EQ(history.back().strText, u"line 1");
  manager.AddLine(9, 0, 0, u"broadcast", 0xFFFFB400);
  EXPECT_EQ(history.back().strText, u"broadcast") << "broadcast lines are kept as well";
  EXPECT_EQ(history.front().strText, u"line 3");
  manager.DestroyWindows();
  EXPECT_TRUE(manager.GetHistory().empty());
}

}  // namespace
