// Whisper and party lines over the loopback chat server: the chat data hands
// them to the engine's chat client, the server answers with their results
// (and the other character answers a whisper), and the lines come back into
// the chat history. The messages both ways are pinned byte by byte.
#include "ChatActors.h"

#include "CActorCl.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CNetContextCl.h"
#include "Chat/CChatDataCl.h"
#include "loopback/LoopbackChatServer.h"

#include <Cht_CNetChatLink.h>

#include <string>
#include <vector>

namespace {

using loopback::LoopbackChatServer;
using questiontest::kOwnId;
using Bytes = std::vector<uint8_t>;

// A chat line from 0x1122334455667788, serial 5, kind 0, A 1, B 0: "アリ" to "ボブ": "hi".
const Bytes kLineIn = {0x07, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x05, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x02, 0x02, 0x02, 0x00, 0xA2, 0x30, 0xEA, 0x30, 0x00, 0x00, 0xDC, 0x30,
                       0xD6, 0x30, 0x00, 0x00, 0x68, 0x00, 0x69, 0x00, 0x00, 0x00};

TEST(LoopbackChatServerBytes, ALineInDecodesAndACutOneDoesNot) {
  loopback::t_ChatLineIn line;
  ASSERT_EQ(kLineIn.size(), 49u);
  ASSERT_TRUE(LoopbackChatServer::Decode(kLineIn.data(), kLineIn.size(), line));
  EXPECT_EQ(line.m_qwSender, 0x1122334455667788ull);
  EXPECT_EQ(line.m_dwSerial, 5u);
  EXPECT_EQ(line.m_byChannel, 0);
  EXPECT_EQ(line.m_dwA, 1u);
  EXPECT_EQ(line.m_Sender, u"アリ");
  EXPECT_EQ(line.m_Target, u"ボブ");
  EXPECT_EQ(line.m_Text, u"hi");
  for (size_t n = 0; n < kLineIn.size(); ++n)
    EXPECT_FALSE(LoopbackChatServer::Decode(kLineIn.data(), n, line)) << n << " bytes";
  Bytes other = kLineIn;
  other[0] = 8;
  EXPECT_FALSE(LoopbackChatServer::Decode(other.data(), other.size(), line));
}

TEST(LoopbackChatServerBytes, ResultAndLineOut) {
  EXPECT_EQ(LoopbackChatServer::Result(5, 12),
            (Bytes{0x09, 0x05, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00}));
  const Bytes expected = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00,
                          0x00, 0x02, 0x02, 0x02, 0x00, 0x00, 0xDC, 0x30, 0xD6, 0x30, 0x00, 0x00, 0xA2,
                          0x30, 0xEA, 0x30, 0x00, 0x00, 0x6F, 0x00, 0x6B, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(LoopbackChatServer::LineOut(0, 0x3000000001ull, u"ボブ", u"アリ", u"ok"), expected);
}

class LoopbackChatTest : public questiontest::QuestionFixture {
 protected:
  LoopbackChatTest()
      : QuestionFixture({{1832, u"%sへ: %s"},
                         {1833, u"%sから: %s"},
                         {1834, u"パーティ: %s"},
                         {1818, u"%sには届きません"}}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    own = chattest::AddActor(game, kOwnId, u"旅人", true);
    const qvk::t_NetChatServer entry{{127, 0, 0, 1}, servers.ChatPort(), 0};
    ASSERT_TRUE(
        context->ConnectChat(&entry, 1, static_cast<uint32_t>(kOwnId), static_cast<uint32_t>(kOwnId >> 32)));
    ASSERT_TRUE(Until([&] { return context->IsChatReady(); }));
  }
  // Frames until the history has n more lines, the chat clients polled each frame.
  std::vector<std::u16string> Await(size_t uBefore, size_t n) {
    Until([&] {
      game->m_pChatData->PollChatClients();
      return Lines().size() >= uBefore + n;
    });
    return LinesSince(uBefore);
  }

  CActorCl* own = nullptr;
};

TEST_F(LoopbackChatTest, AWhisperGoesOutAndIsAnsweredByTheOtherCharacter) {
  const size_t uBefore = Lines().size();
  game->m_pChatData->SendLine(u"hi", u"ボブ", 2, 0);
  EXPECT_EQ(Await(uBefore, 2),
            (std::vector<std::u16string>{u"ボブへ: hi", u"ボブから: ささやき、ちゃんと届いたよ。"}));
  ASSERT_EQ(servers.m_Chat.m_Lines.size(), 1u);
  // Type 7 from the own id, serial 1, channel 0, no mark, no extra: "旅人" to "ボブ": "hi".
  const Bytes expected = {0x07, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x01, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x02, 0x02, 0x02, 0x00, 0xC5, 0x65, 0xBA, 0x4E, 0x00, 0x00, 0xDC, 0x30,
                          0xD6, 0x30, 0x00, 0x00, 0x68, 0x00, 0x69, 0x00, 0x00, 0x00};
  EXPECT_EQ(servers.m_Chat.m_Lines[0].m_Bytes, expected);
  // Both names are in the whisper-name ring now, once.
  CGWChatWndManager* pChat = game->m_pUIManager->GetChatManager();
  ASSERT_EQ(pChat->GetWhisperCount(), 1u);
  EXPECT_EQ(std::u16string(pChat->GetWhisperName(0)), u"ボブ");
}

TEST_F(LoopbackChatTest, AWhisperToAnUnknownNameIsRefusedByName) {
  const size_t uBefore = Lines().size();
  game->m_pChatData->SendLine(u"hello", u"誰か", 2, 0);
  EXPECT_EQ(Await(uBefore, 1), std::vector<std::u16string>{u"誰かには届きません"});
  Settle(10);
  game->m_pChatData->PollChatClients();
  EXPECT_EQ(LinesSince(uBefore).size(), 1u) << "no answer comes from nobody";
}

TEST_F(LoopbackChatTest, APartyLineTakesThePartyChannel) {
  own->m_dwPartyId = 7;
  const size_t uBefore = Lines().size();
  game->m_pChatData->SendLine(u"集合", u"", 4, 0);
  EXPECT_EQ(Await(uBefore, 1), std::vector<std::u16string>{u"パーティ: 集合"});
  ASSERT_EQ(servers.m_Chat.m_Lines.size(), 1u);
  const loopback::t_ChatLineIn& line = servers.m_Chat.m_Lines[0];
  EXPECT_EQ(line.m_byChannel, 1);
  EXPECT_EQ(line.m_Target, u"");
  EXPECT_EQ(line.m_Text, u"集合");
  EXPECT_EQ(line.m_Bytes.size(), 37u + 2 * (2 + 0 + 2));
  EXPECT_EQ(line.m_Bytes[28], 0) << "no target name";
}

}  // namespace
