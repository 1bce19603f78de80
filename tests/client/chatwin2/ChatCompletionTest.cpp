// The chat windows' completion: each floor fills it anew with "/" and the
// listable commands' names, and every chat window's input shares it.
#include "../questions/QuestionFixture.h"

#include "CGWChat.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CMyCharaDataCl.h"
#include "Chat/ChatSetup.h"

#include <Sys_CNTextComplement.h>

#include <string>

namespace {

// Returns only what the completion adds to the typed text: "/hel" gives "p". A result of zero or
// less becomes an empty string, which the tests read as no match.
std::u16string Completed(qvk::CNTextComplement& completion, const std::u16string& typed) {
  char16_t buffer[64] = {};
  const int n = completion.Complete(buffer, 64, typed.c_str(), static_cast<int>(typed.size()));
  return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

class ChatCompletionTest : public questiontest::QuestionFixture {
 protected:
  ChatCompletionTest() : QuestionFixture({}) {}
};

TEST_F(ChatCompletionTest, EachFloorFillsTheCommandNamesForEveryWindow) {
  ASSERT_NE(game->m_pMyCharaData, nullptr);
  CGWChatWndManager* windows = game->m_pUIManager->GetChatManager();
  PrepareChatForFloor(*game, *game->m_pMyCharaData);
  qvk::CNTextComplement* completion = windows->GetCompletion().Get();
  ASSERT_NE(completion, nullptr);
  EXPECT_EQ(Completed(*completion, u"/hel"), u"p") << "/help";
  completion->Reset();
  EXPECT_EQ(Completed(*completion, u"/zzz"), u"") << "no such command";
  // A planted word that "/zzz" would complete to "extra". If the second preparation only appended
  // the commands to the old words, the last check would find it.
  completion->AddWord(u"/zzzextra", 0);
  PrepareChatForFloor(*game, *game->m_pMyCharaData);
  // The checks below go on using the pointer taken before the second preparation, so they too
  // depend on the object staying the same.
  EXPECT_EQ(windows->GetCompletion().Get(), completion) << "the same object, filled anew";
  completion->Reset();
  EXPECT_EQ(Completed(*completion, u"/zzz"), u"") << "the old words are gone";
}

}  // namespace
