// A line said in the field comes back from the game server and shows in chat
// window 1 with the sample data's texts: each chat line's message has a text
// with a place for every argument, and the echo of a said line reaches the
// log as a line that holds the speaker and what was said.
#include <gtest/gtest.h>

#include "CGWChat.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "Chat/ChatMessages.h"
#include "Chat/RecvChatLines.h"
#include "GameColorDefs.h"
#include "PlayContextFixture.h"
#include "SampleMessages.h"
#include "loopback/ChatEcho.h"

#include <map>
#include <string>
#include <vector>

namespace {

using zorvtest::Sms2Message;

// The sample's texts of the chat lines (the hundreds from 1800).
std::vector<Sms2Message> SampleChatTexts() {
  std::vector<Sms2Message> chat;
  for (const Sms2Message& m : zorvtest::SampleMessages())
    if (m.number >= 1800 && m.number < 1900) chat.push_back(m);
  return chat;
}

int Places(const std::u16string& format) {
  int n = 0;
  for (size_t at = format.find(u"%s"); at != std::u16string::npos; at = format.find(u"%s", at + 2)) ++n;
  return n;
}

TEST(SampleChatTexts, EveryChatLineHasATextWithAPlaceForEachArgument) {
  // Message number and its arguments: game-server lines (1824-1831), then
  // chat-server lines delivered and heard (1832-1845).
  const std::map<uint32_t, int> arguments = {
      {1824, 1}, {1825, 2}, {1826, 2}, {1827, 1}, {1828, 2}, {1829, 1}, {1830, 2}, {1831, 1},
      {1832, 2}, {1833, 2}, {1834, 1}, {1835, 2}, {1836, 1}, {1837, 2}, {1838, 2}, {1839, 1},
      {1840, 1}, {1841, 2}, {1842, 1}, {1843, 3}, {1844, 1}, {1845, 2}, {1818, 1}, {1820, 1},
  };
  std::map<uint32_t, std::u16string> texts;
  for (const Sms2Message& m : SampleChatTexts()) texts[m.number] = m.text;
  for (const auto& [number, count] : arguments) {
    ASSERT_TRUE(texts.count(number)) << "message " << number;
    EXPECT_EQ(Places(texts[number]), count) << "message " << number;
  }
  for (uint32_t number : {1801u, 1803u, 1805u, 1819u, 1821u, 1822u, 1823u})
    EXPECT_FALSE(texts[number].empty()) << "message " << number;
}

class ChatEchoToLog : public zorvtest::PlayContextFixture {
 protected:
  ChatEchoToLog() : PlayContextFixture(SampleChatTexts()) {}
  void SetUp() override {
    PlayContextFixture::SetUp();
    ASSERT_NE(context->m_pUIManager, nullptr);
    chat = context->m_pUIManager->GetChatManager();
    ASSERT_NE(chat, nullptr);
  }
  void Receive(const std::vector<uint8_t>& message) {
    ASSERT_FALSE(message.empty());
    RecvChatLine(message.data(), message.size());
  }
  static uint32_t Colour(uint32_t id) {
    for (const qvk::t_NColorMapDef* d = GetGameColorDefs(); d != GetGameColorDefs() + kGameColorCount; ++d)
      if (d->m_dwID == id) return d->m_dwColor;
    return 0;
  }

  CGWChatWndManager* chat = nullptr;
};

TEST_F(ChatEchoToLog, ASaidLineEchoedByTheLoopbackServerShowsWithItsSpeaker) {
  t_ChatSayFields say;
  say.m_dwSerial = 1;
  say.m_qwActorId = 0x0000000100000077ull;  // no actor on this floor: another speaker
  say.m_byKind = 1;
  say.m_Name = u"ボブ";
  say.m_Text = u"こんにちは町";
  Receive(loopback::ChatEchoLine(BuildChatSay(say)));
  ASSERT_FALSE(chat->GetHistory().empty());
  const CGWChatWndManager::t_Line& line = chat->GetHistory().back();
  EXPECT_EQ(line.dwChatType, 1u);
  EXPECT_EQ(line.dwColor, Colour(9));
  EXPECT_NE(line.strText.find(u"ボブ"), std::u16string::npos);
  EXPECT_NE(line.strText.find(u"こんにちは町"), std::u16string::npos);
}

TEST_F(ChatEchoToLog, ShoutsEmotesAndAnnouncementsKeepTheirWords) {
  struct Case {
    int8_t kind;
    bool announce;
    uint32_t chatType;
    size_t lines;
  };
  const Case cases[] = {{3, false, 3, 1}, {6, false, 6, 1}, {1, true, 1, 2}};
  for (const Case& c : cases) {
    const size_t before = chat->GetHistory().size();
    Receive(loopback::ChatLineMessage(
        loopback::ChatLineRecord({0, 0x0000000100000077ull, c.kind, c.announce, false, u"ボブ", u"聞いて"})));
    ASSERT_EQ(chat->GetHistory().size(), before + c.lines) << "kind " << int(c.kind);
    for (size_t i = before; i < chat->GetHistory().size(); ++i) {
      const CGWChatWndManager::t_Line& line = chat->GetHistory()[i];
      EXPECT_EQ(line.dwChatType, c.chatType) << "kind " << int(c.kind);
      EXPECT_NE(line.strText.find(i + 1 == chat->GetHistory().size() ? u"聞いて" : u"ボブ"), std::u16string::npos)
          << "kind " << int(c.kind) << ", line " << i - before;
    }
  }
}

}  // namespace
