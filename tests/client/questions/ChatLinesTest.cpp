// Typed chat lines and macro lines: tokens expanded once, commands left to
// the chat-command processor, the chat mode chosen (the player's default
// for mode 0), the say restriction, and the macro run's lines reaching the
// same runner.
#include "ChatLines.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CMacroDataCl.h"
#include "CMacroStateCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "MsgText.h"
#include "QuestionFixture.h"
#include "SysMsgOutput.h"
#include "UserDataFiles.h"

#include <Gam_CNGameProperty.h>

namespace {

using namespace questiontest;

// Follows a typed line through its stages: token expansion, the command processor, the choice of
// mode, and sending. The hooks stand in for the processor and the sender, recording what reaches
// them and returning the result a test has set. Macro lines enter by the same path, so their
// checks rely on the same records.
class ChatLinesTest : public QuestionFixture {
 protected:
  ChatLinesTest() : QuestionFixture({{5100, u"no saying"}, {8200, u"refused: %s"}}) {}
  // The own actor of the actor manager, whose status flags say whether it
  // may say a line.
  void SetUp() override {
    QuestionFixture::SetUp();
    own = new CActorCl;
    own->m_qwUid = kOwnId;
    own->m_dwFloorId = kOwnFloor;
    own->m_byOwn = 1;
    ASSERT_TRUE(game->m_pActorManager->Add(own));
  }
  // Null when nothing has been sent. The pointer leads into the hook's list, so it must be fetched
  // anew after each send.
  const zorvtest::TestPlayHooks::t_ChatSent* Last() const {
    return hooks.m_ChatSent.empty() ? nullptr : &hooks.m_ChatSent.back();
  }

  CActorCl* own = nullptr;
};

TEST_F(ChatLinesTest, ModeZeroTakesTheDefaultChatModeWithinItsRange) {
  // Only defaults from 1 to 16 are accepted; 17, 0 and -3 all fall back to mode 1. A mode given by
  // the caller wins over the option, as in the last case, where 3 is sent although the option is
  // 5.
  const struct {
    int32_t option;
    int given;
    int sent;
  } cases[] = {{5, 0, 5}, {17, 0, 1}, {0, 0, 1}, {-3, 0, 1}, {16, 0, 16}, {5, 3, 3}};
  for (const auto& c : cases) {
    game->m_pPlayerOption->SetInt(kPlyOptDefChatMode, c.option);
    RunChatLine(u"hello", nullptr, c.given, 6);
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->nMode, c.sent) << c.option << " " << c.given;
    EXPECT_EQ(Last()->dwFlags, 6u);
  }
}

TEST_F(ChatLinesTest, TheLineIsExpandedOnceAndPercentSignsComeOutDoubled) {
  RunChatLineIfAny(u"%s%n%x <me>", u"friend", 2);
  ASSERT_EQ(hooks.m_Commands.size(), 1u);
  EXPECT_EQ(hooks.m_Commands[0], u"%%s%%n%%x 旅人") << "the processor sees the expanded line";
  ASSERT_NE(Last(), nullptr);
  EXPECT_EQ(Last()->text, u"%%s%%n%%x 旅人");
  EXPECT_EQ(Last()->whisper, u"friend");
  // A second expansion would double the signs again.
  SendChatLine(u"50%", nullptr, 2, 0, true);
  EXPECT_EQ(Last()->text, u"50%%");
  // The last argument turns expansion on. A line that was already expanded must be sent with
  // false, or "50%%" would become "50%%%%".
  SendChatLine(u"50%", nullptr, 2, 0, false);
  EXPECT_EQ(Last()->text, u"50%");

  RunChatLineIfAny(nullptr, nullptr, 2);
  hooks.m_bHasOwn = false;
  RunChatLine(u"nobody", nullptr, 2, 0);
  SendChatLine(u"nobody", nullptr, 2, 0, false);
  // The three are the first line and the two "50%" sends. The null line and both lines without an
  // own actor add none.
  EXPECT_EQ(hooks.m_ChatSent.size(), 3u);
}

TEST_F(ChatLinesTest, CommandsAreNotSentAndARefusalShowsItsTextAsItStands) {
  hooks.m_nCommandResult = 1;
  // Result 1 means the processor has dealt with the line, so it must not go out as chat as well.
  RunChatLine(u"/wave", nullptr, 0, 0);
  EXPECT_TRUE(hooks.m_ChatSent.empty());

  const size_t before = Lines().size();
  hooks.m_nCommandResult = -1;
  hooks.m_CommandOutput = u"%s%n%x";
  RunChatLine(u"/nothing", nullptr, 0, 0);
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"refused: %s%n%x"});
  hooks.m_CommandOutput.clear();
  RunChatLine(u"/nothing", nullptr, 0, 0);
  hooks.m_nCommandResult = 2;
  hooks.m_CommandOutput = u"other";
  RunChatLine(u"/nothing", nullptr, 0, 0);
  EXPECT_EQ(LinesSince(before).size(), 1u) << "only a refusal with a text shows a line";
  EXPECT_TRUE(hooks.m_ChatSent.empty());
}

// Either bit of the pair restricts; the own actor's status flags tell.
TEST_F(ChatLinesTest, ASayRestrictionClosesFourModes) {
  own->GetStatus().m_dwFlags = 0x10000;
  EXPECT_TRUE(IsOwnSayRestricted());
  // This replaces the first flag, so the loop tests the second bit by itself.
  own->GetStatus().m_dwFlags = 0x1000000;
  for (int mode = 1; mode <= 16; ++mode) {
    // Both counts are taken anew for each mode, so a closed mode must add one line and no message,
    // and an open mode the reverse.
    const size_t lines = Lines().size();
    const size_t sent = hooks.m_ChatSent.size();
    SendChatLine(u"hi", nullptr, mode, 0, false);
    const bool closed = mode == 1 || mode == 3 || mode == 7 || mode == 8;
    EXPECT_EQ(hooks.m_ChatSent.size(), sent + (closed ? 0 : 1)) << mode;
    EXPECT_EQ(LinesSince(lines), closed ? std::vector<std::u16string>{u"no saying"} : std::vector<std::u16string>{})
        << mode;
  }
}

TEST_F(ChatLinesTest, AMacroRunSendsItsLinesAsTyped) {
  CMacroDataCl* macros = game->m_pMyCharaData->m_pManagerSet->m_pMacros.get();
  auto macro = std::make_unique<t_MacroData>();
  macro->m_dwNumber = 7;
  macro->SetLine(0, u"hello <me>");
  macro->SetLine(2, u"/wait 1");
  macro->SetLine(4, u"bye");
  macros->Put(7, std::move(macro));
  ASSERT_NE(FindMacroData(7), nullptr);
  EXPECT_EQ(FindMacroData(8), nullptr);

  game->m_pMacroState->Start(7);
  for (int frame = 0; frame < 40; ++frame) game->m_pMacroState->Update(macros);
  ASSERT_EQ(hooks.m_ChatSent.size(), 2u);
  EXPECT_EQ(hooks.m_ChatSent[0].text, u"hello 旅人");
  EXPECT_EQ(hooks.m_ChatSent[0].nMode, 1) << "the default chat mode";
  EXPECT_EQ(hooks.m_ChatSent[1].text, u"bye");
  // Number 0 shows that the run ended within the 40 updates.
  EXPECT_EQ(game->m_pMacroState->Number(), 0u);
}

}  // namespace
