// The movie request with its immediate answer (340, 341), the movie end told
// once the movie is over (342), the time limit (347), the server's message
// box (333), the system messages (378), the help answer nobody waits for
// (106) and the logout answer (306).
#include <gtest/gtest.h>

#include "../ui/CellFont.h"
#include "CActorManagerCl.h"
#include "CGWModelessMsgBox.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CTimeLimit.h"
#include "DispatchFixture.h"
#include "Gam_CNTaskCtrl.h"
#include "Gam_CNTaskSys.h"
#include "ZivA_CNColorMapper.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;

class ServerNotice : public DispatchFixture {
 protected:
  // The number goes into the header and must come back in the answer. The id stands at offset 24
  // and the zero-terminated name at 28, so the length is known only after the name is written.
  static std::vector<uint8_t> Movie(uint32_t number, uint32_t id, const std::string& name) {
    WireBytes m;
    m.Head(0, 340, 0, number).Zeros(12).U32(id).Text8(name).U8(0);
    m.bytes[3] = static_cast<uint8_t>(m.bytes.size());
    return m.bytes;
  }
};

TEST_F(ServerNotice, AMovieRequestIsAnsweredAtOnceAndPlaysOnlyANewMovie) {
  CMyCharaDataCl& ownData = *game->m_pMyCharaData;
  Receive(Movie(0x51, 12, "op01"));
  EXPECT_EQ(ownData.m_dwMovieId, 12u);
  EXPECT_EQ(ownData.TakeMovieName(), "op01");
  // The same id comes again under another name. Nothing new is started, but the request still gets
  // its own answer with result 0 under its own number.
  Receive(Movie(0x52, 12, "op02"));
  EXPECT_FALSE(ownData.IsMoviePlaying()) << "the movie id already playing";
  const auto answers = Sent(341);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], WireBytes().Head(0, 341, 12, 0x51, 0).bytes);
  EXPECT_EQ(answers[1], WireBytes().Head(0, 341, 12, 0x52, 0).bytes);
}

TEST_F(ServerNotice, WithoutOwnCharacterDataTheAnswerCarriesMinusOne) {
  CMyCharaDataCl* held = game->m_pMyCharaData;
  game->m_pMyCharaData = nullptr;
  Receive(Movie(0x53, 13, "op03"));
  // The pointer is put back before the checks, because a failing ASSERT leaves the test at once
  // and would otherwise leave the context without its character data.
  game->m_pMyCharaData = held;
  EXPECT_NE(held->m_dwMovieId, 13u);
  const auto answers = Sent(341);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], WireBytes().Head(0, 341, 12, 0x53, -1).bytes);
}

// A refused name plays nothing; the end is told all the same, but not
// during a zone change.
TEST_F(ServerNotice, TheMovieEndIsToldOnceTheMovieTaskIsGone) {
  CMyCharaDataCl& ownData = *game->m_pMyCharaData;
  qvk::CNTaskSys& tasks = *game->m_pTaskSys;
  // Each step runs two task passes; the checks do not say in which of them the task ends.
  const auto step = [&] {
    tasks.Exec(qvk::t_NTaskFrameInfo{});
    tasks.Exec(qvk::t_NTaskFrameInfo{});
  };
  Receive(Movie(0x54, 0x31, "../refused.mpg"));
  // The refused name leaves no task 23, but task 24 exists and is the one that reports the end.
  ASSERT_EQ(tasks.FindTask(23), nullptr);
  ASSERT_NE(tasks.FindTask(24), nullptr);
  // While the zone change is set, task 24 has to survive its passes and send nothing. Clearing the
  // flag then lets the same task finish, which shows that the report was delayed and not lost.
  ownData.m_dwZoneChange = 1;
  step();
  EXPECT_NE(tasks.FindTask(24), nullptr);
  EXPECT_TRUE(Sent(342).empty());
  ownData.m_dwZoneChange = 0;
  step();
  EXPECT_EQ(tasks.FindTask(24), nullptr);
  EXPECT_EQ(ownData.m_dwMovieFlag, 0u);
  const auto ends = Sent(342);
  ASSERT_EQ(ends.size(), 1u);
  // The message number is not fixed by the test, so WithNumber brings it to the header's default
  // before the bytes are compared.
  EXPECT_EQ(nettest::WithNumber(ends[0]),
            WireBytes().Head(0, 342, 28).At(12).U32(kFloor).At(16).U64(kOwn).At(24).U32(0x31).bytes);
}

TEST_F(ServerNotice, TheTimeLimitIsSetOrSwitchedOffWithItsFlag) {
  ASSERT_NE(game->m_pTimeLimit, nullptr);
  CTimeLimit& limit = *game->m_pTimeLimit;
  // In order: start 1000, active flag 1, length 600, display 1. With the 12-byte header and two
  // bytes of padding that makes 28.
  Receive(WireBytes().Head(0, 347, 28).U32(1000).U32(1).U32(600).U16(1).Zeros(2).bytes);
  EXPECT_TRUE(limit.m_bActive);
  EXPECT_EQ(limit.m_dwStart, 1000u);
  EXPECT_EQ(limit.m_dwLength, 600u);
  EXPECT_TRUE(limit.m_bDisplay);
  Receive(WireBytes().Head(0, 347, 28).U32(2000).U32(0).U32(900).U16(1).Zeros(2).bytes);
  EXPECT_FALSE(limit.m_bActive);
  // A display value of 2 switches the display off, so the field is not read as simply non-zero.
  Receive(WireBytes().Head(0, 347, 28).U32(2000).U32(1).U32(900).U16(2).Zeros(2).bytes);
  EXPECT_FALSE(limit.m_bDisplay);
}

TEST_F(ServerNotice, TheServersBoxShowsItsTextAndButtonsUnlessTheQuitBoxIsOpen) {
  CGWUISystem* ui = game->m_pUISystem;
  ASSERT_NE(ui, nullptr);
  // The desktop is set up only if it is not there yet; the windows below are created in this UI
  // system.
  if (ui->GetDesktop() == nullptr) {
    ASSERT_TRUE(game->m_pUIManager->Init(ui, nullptr));
  }
  uitest::UseCellFont(gi);
  WireBytes m;
  // The first character sits in the result field at offset 10, the second at 12 and the terminator
  // at 14; 506 zeros then lead from 16 to 522. The button texts start at 522 and 554, and the last
  // word at 588 completes the 592 bytes.
  m.Head(0, 333, 592, 0xFFFFFFFF, static_cast<int16_t>(u'点')).Text16(u"検").U16(0).Zeros(506).At(522);
  m.Text16(u"はい").Zeros(28).At(554).Text16(u"いいえ").Zeros(28).At(588).U32(77);
  auto* quit = new CGWModelessMsgBox;
  quit->SetButton(0, u"OK", 1);
  // The quit box has control id 53 and the server's box 54. The first copy of the message must be
  // dropped while 53 is open; the identical second copy then opens 54.
  ASSERT_TRUE(quit->Create(ui, 53, u"quit", u"quit?", 0, nullptr, nullptr, 0));
  Receive(m.bytes);
  EXPECT_EQ(ui->FindTopLevelByCtrlID(54), nullptr) << "the quit box is open";
  quit->DestroyWindow();
  Receive(m.bytes);
  auto* box = dynamic_cast<CGWModelessMsgBox*>(ui->FindTopLevelByCtrlID(54));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetMessageText(), u"点検") << "the text begins in the header's result field";
  EXPECT_EQ(box->Text(), u"TEST");
  ASSERT_NE(box->GetButton(1), nullptr);
  EXPECT_EQ(box->GetButton(0)->Text(), u"はい");
  EXPECT_EQ(box->GetButton(1)->Text(), u"いいえ");
  // The button object exists even without a text, but its window is not created.
  EXPECT_FALSE(box->GetButton(2)->IsCreated());
  // The list is cleared so that the comparison sees only what message 208 forwards.
  play.m_Forwarded.clear();
  Receive(WireBytes().Head(0, 208, 112).Zeros(100).bytes);
  EXPECT_EQ(play.m_Forwarded,
            (std::vector<std::string>{"CGWUIManager::ShowSelectFrm hide 208 112", "CGWPenInfo::ResetPage 208 112"}))
      << "the skit player stops its skit itself";
  // Closing is deferred: the box is only marked here, so the pointer can still be used.
  // DestroyPendingWindows then removes it, and the lookup finds nothing.
  EXPECT_TRUE(ui->IsDestroyPending(box)) << "the end of the event closes the server's box";
  ui->DestroyPendingWindows();
  EXPECT_EQ(ui->FindTopLevelByCtrlID(54), nullptr);
}

class ServerLines : public DispatchFixture {};

TEST_F(ServerLines, OnlySystemMessages7000To7007AreShownAndOnlyWithAnOwnActor) {
  // The four ids lie on both sides of each limit: 6999 and 7008 are just outside, 7000 and 7007
  // just inside.
  for (uint32_t id : {6999u, 7000u, 7007u, 7008u}) Receive(WireBytes().Head(0, 378, 16).U32(id).bytes);
  EXPECT_EQ(TakeLines(), (std::vector<std::u16string>{u"7000", u"7007"}));
  EXPECT_EQ(m_lastColour, gi.m_pColorMap->GetColor(4));
  // This removes the own actor. 7001 lies within the shown range, so the silence can only come
  // from the missing actor.
  manager->DeleteAll();
  Receive(WireBytes().Head(0, 378, 16).U32(7001).bytes);
  EXPECT_TRUE(TakeLines().empty());
}

// Without the help request's flag the answer becomes a line by its result.
TEST_F(ServerLines, AHelpAnswerNobodyWaitsForIsShownByItsResult) {
  struct Case {
    uint32_t result;
    int32_t value;
    const char16_t* line;
    // An index into the colour map, not a colour. For result 0 the value picks the line: -1 gives
    // 1618, while 5 gives 1619 with the number appended.
    uint32_t colour;
  } cases[] = {{0, -1, u"1618", 109}, {0, 5, u"1619 5", 109}, {2, 0, u"1620", 110},
               {3, 0, u"1621", 110},  {7, 0, u"1622", 110}};
  for (const Case& c : cases) {
    Receive(WireBytes().Head(0, 106, 28).Zeros(8).U32(c.result).U32(static_cast<uint32_t>(c.value)).bytes);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{c.line}) << c.result;
    EXPECT_EQ(m_lastColour, gi.m_pColorMap->GetColor(c.colour)) << c.result;
  }
}

TEST_F(ServerLines, TheLogoutAnswerReturnsToTheTitleOrClosesTheWindowByItsKind) {
  CMyCharaDataCl& ownData = *game->m_pMyCharaData;
  // The controller is dereferenced below, so one is installed if the task system has none.
  if (game->m_pTaskSys->GetTaskCtrl() == nullptr) {
    ASSERT_TRUE(game->m_pTaskSys->SetTaskCtrl(1, new qvk::CNTaskCtrl));
  }
  qvk::CNTaskCtrl& control = *game->m_pTaskSys->GetTaskCtrl();
  const auto logout = [](int16_t result, uint32_t kind) {
    return WireBytes().Head(0, 306, 28, 0xFFFFFFFF, result).Zeros(12).U32(kind).bytes;
  };
  const auto closePosted = [] {
    MSG msg;
    // A null window matches messages for any window of this thread. PM_REMOVE takes the close
    // message out of the queue, so it cannot be counted again by a later check.
    return PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
  };
  // Kind 0 with a failed result, then the unknown kind 2 with a good one: each must be stopped for
  // its own reason.
  Receive(logout(-1, 0));
  Receive(logout(0, 2));
  EXPECT_EQ(ownData.m_dwBattleFlag, 0u) << "a refusal and an unknown kind change nothing";
  EXPECT_FALSE(control.IsRequestPending());
  EXPECT_FALSE(closePosted());
  Receive(logout(0, 1));
  EXPECT_EQ(ownData.m_dwBattleFlag, 1u);
  EXPECT_TRUE(closePosted()) << "the window closes without its question";
  EXPECT_FALSE(control.IsRequestPending());
  // The flag is reset so that the check below shows kind 0 setting it by itself, not a leftover
  // from kind 1.
  ownData.m_dwBattleFlag = 0;
  Receive(logout(0, 0));
  EXPECT_EQ(ownData.m_dwBattleFlag, 1u);
  EXPECT_TRUE(control.IsRequestPending()) << "back to the title";
  EXPECT_FALSE(closePosted());
}

}  // namespace
