/*
 * Each test writes system lines through the PutSysMsg family of functions and compares what
 * arrives in the chat history: type, colour, text and flags. A line's text comes from a text id or
 * a format string, and its colour from a colour id or a packed value. It is stored only while the
 * play screen exists, so the fixture checks that state before each test body runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssertRecorder.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CGameInterfaceCl.h"
#include "GameColorDefs.h"
#include "PlayContextFixture.h"
#include "SysMsgOutput.h"

// Lines as the test shows them when they differ.
void PrintTo(const CGWChatWndManager::t_Line& line, std::ostream* out) {
  *out << "{type " << line.dwChatType << ", colour " << std::hex << line.dwColor << std::dec << ", "
       << line.strText.size() << " units, flags " << line.dwFlags << "}";
}

namespace {

using namespace zorvtest;

using Line = CGWChatWndManager::t_Line;

constexpr uint32_t kSayColour = PlayContextFixture::kColour32;
constexpr uint32_t kItemColour = PlayContextFixture::kColour64;

class SysMsgOutputTest : public PlayContextFixture {
 protected:
  // Id 1401 has an empty text and 9999 is not listed here, for the test of messages that show
  // nothing.
  SysMsgOutputTest()
      : PlayContextFixture({{5100, u"発言が制限されています"},
                            {5102, u"アイテム操作が制限されています"},
                            {1400, u"%sを%d個手に入れた"},
                            {1401, u""}}) {}
  void SetUp() override {
    PlayContextFixture::SetUp();
    ui = context->m_pUIManager;
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->GetState(), 1) << "play has built the play screen";
  }
  // Needs a play screen: GetChatManager() is null after ResetPlay(), so call this only when
  // InitPlay() has succeeded.
  const std::deque<Line>& History() const { return ui->GetChatManager()->GetHistory(); }

  CGWUIManager* ui = nullptr;
};

TEST_F(SysMsgOutputTest, EachFormReachesTheChatHistory) {
  PutSysMsg(14, 32, 1301, 5);
  PutSysMsg(6, 64, 1400, u"剣", 3);
  PutSysMsgF(2, 32, u"%s:%d", u"名前", 12);
  // A third argument of 1 stores flags 36, while the 0 in the next call stores 0.
  PutSysMsgFEx(15, 64, 1, u"ex");
  PutSysMsgFEx(18, 64, 0, u"plain");
  // The colour is given packed here, so no colour id is looked up and it arrives unchanged.
  PutSysMsgColorF(3, 0x80FF0000, u"%d%%", 50);
  PutSayRestrictedMsg();
  PutItemOpRestrictedMsg();
  const std::vector<Line> expected = {
      {14, kSayColour, u"5", 0},
      {6, kItemColour, u"剣を3個手に入れた", 0},
      {2, kSayColour, u"名前:12", 0},
      {15, kItemColour, u"ex", 36},
      {18, kItemColour, u"plain", 0},
      {3, 0x80FF0000, u"50%", 0},
      {14, kSayColour, u"発言が制限されています", 0},
      {14, kItemColour, u"アイテム操作が制限されています", 0},
  };
  EXPECT_EQ(std::vector<Line>(History().begin(), History().end()), expected);
}

TEST_F(SysMsgOutputTest, MessagesWithoutTextShowNothing) {
  PutSysMsg(14, 32, 9999);
  PutSysMsg(14, 32, 1401);
  EXPECT_TRUE(History().empty());
}

TEST_F(SysMsgOutputTest, LongLinesAreCutTo2047Characters) {
  const std::u16string long3000(3000, u'x');
  PutSysMsgF(14, 32, u"%s", long3000.c_str());
  ASSERT_EQ(History().size(), 1u);
  EXPECT_EQ(History().back().strText, long3000.substr(0, 2047));
}

// An id outside the colour table gives opaque white (the mapper asserts); no
// mapper at all gives white as well.
TEST_F(SysMsgOutputTest, UnknownColourIdsGiveWhite) {
  // The two ids outside the table account for both asserts; the third line, written without a
  // mapper, adds none.
  testsupport::ExpectAssert("!\"IDが不当です\"", 2);
  PutSysMsgF(14, kGameColorCount, u"a");
  PutSysMsgF(14, 117, u"b");
  delete gi.m_pColorMap;
  // Clearing the pointer lets the next lookup see that there is no mapper, instead of using freed
  // memory.
  gi.m_pColorMap = nullptr;
  PutSysMsgF(14, 32, u"c");
  ASSERT_EQ(History().size(), 3u);
  for (const Line& line : History()) EXPECT_EQ(line.dwColor, 0xFFFFFFFFu);
}

// Without a play screen, a game context or an interface the line is dropped.
TEST_F(SysMsgOutputTest, LinesWithoutAPlayScreenAreDropped) {
  context->ResetPlay();
  EXPECT_EQ(ui->GetState(), 0);
  EXPECT_EQ(ui->GetChatManager(), nullptr);
  PutSysMsgF(14, 32, u"dropped");
  PutSayRestrictedMsg();
  ASSERT_TRUE(context->InitPlay());
  EXPECT_EQ(ui->GetState(), 1);
  EXPECT_TRUE(History().empty()) << "a new play screen starts without history";
  ui->AddChatLine(14, 0, 0, 0xFFFFFFFF, nullptr);
  EXPECT_TRUE(History().empty()) << "a null text";
  SetGameInterface(nullptr);
  PutSysMsgF(14, 32, u"no interface");
  // The interface is set again before the check, leaving the fixture's own one in place for
  // whatever follows.
  SetGameInterface(&gi);
  EXPECT_TRUE(History().empty());
}

}  // namespace
