// Battle invitations with the game's own links: the box (window 77) opens on
// the desktop, an invitation left 60 seconds is answered -2 on the game
// server's link and its box closes, a No declines it, and the outcome (453)
// writes its line into the chat windows; leaving the field declines what is
// left (-1).
#include "OwnInputFixture.h"

#include "../ui/CellFont.h"

#include "CGWChatWndManager.h"
#include "CGWModelessMsgBox.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CInvitationList.h"
#include "CMyCharaDataCl.h"
#include "InvitationMessages.h"
#include "PlayMainMode.h"
#include "net/WireBytes.h"

#include <ZivA_CNFontManager.h>
#include <layer/clock.h>

namespace {

using namespace owninput;

constexpr uint64_t kInviter = 0x200;
constexpr uint64_t kBattle = 0x0102030405060708ull;

class GameInvitations : public OwnInputFixture {
 protected:
  void SetUp() override {
    messages = {{9600, u"%s: %s?"}, {9601, u"招待"}, {9705, u"[9705 %s %s]"}};
    OwnInputFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->m_pUIManager->Init(game->m_pUISystem, game->m_pAnimCursor));
    invitations = game->m_pInvitations;
    ASSERT_NE(invitations, nullptr);
    // The box measures its texts with the UI's font.
    uitest::UseCellFont(gi);
  }
  void TearDown() override {
    OwnInputFixture::TearDown();  // the boxes go with the UI before their font
    uitest::DropFonts(gi);
  }
  static zorvtest::InviteFields Invite(uint32_t id) {
    zorvtest::InviteFields f;
    f.word = kFloor;
    f.battleId = kBattle;
    f.inviterId = kInviter;
    f.inviteeId = kOwn;
    f.id = id;
    f.text1 = u"アリス";
    f.text2 = u"ボブ";
    f.text3 = u"森の戦い";
    return f;
  }
  void Arrive(uint32_t id) {
    const std::string m = zorvtest::BuildInviteArrive(Invite(id));
    ASSERT_TRUE(invitations->OnInvite(reinterpret_cast<const uint8_t*>(m.data()), static_cast<uint32_t>(m.size())));
  }
  CGWModelessMsgBox* Box() const {
    return static_cast<CGWModelessMsgBox*>(game->m_pUISystem->FindTopLevelByCtrlID(77));
  }
  // Message 452 as the table lays it out.
  static std::vector<uint8_t> AnswerBytes(uint32_t id, int32_t answer) {
    return nettest::WireBytes()
        .Head(0, 452, 52)
        .At(12)
        .U32(kFloor)
        .U64(kBattle)
        .U64(kInviter)
        .U64(kOwn)
        .U32(1)
        .U32(id)
        .U32(static_cast<uint32_t>(answer))
        .bytes;
  }

  CInvitationList* invitations = nullptr;
};

TEST_F(GameInvitations, AnInvitationLeftAMinuteIsAnsweredMinusTwoAndItsBoxCloses) {
  Arrive(31);
  invitations->Poll();
  CGWModelessMsgBox* box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetMessageText(), u"アリス: 森の戦い?");
  EXPECT_EQ(box->m_qwUserTag, 31u);
  EXPECT_TRUE(game->m_pUIManager->IsInvitationBoxOpen());
  layer::AdvanceTestClock(CInvitationList::kTimeout);
  invitations->Poll();
  game->m_pUISystem->DestroyPendingWindows();
  EXPECT_EQ(Box(), nullptr) << "the box is gone";
  const auto sent = Sent(452);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], AnswerBytes(31, -2));
}

TEST_F(GameInvitations, TheBoxsNoDeclinesAndTheOutcomeIsWrittenInTheChat) {
  Arrive(32);
  invitations->Poll();
  CGWModelessMsgBox* box = Box();
  ASSERT_NE(box, nullptr);
  // The box's second button ("いいえ", result 2) reaches the desktop.
  game->m_pUISystem->GetDesktop()->OnCommand(GWN_MSGBOX_ANSWER, 77, 2, 0, box);
  const auto sent = Sent(452);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], AnswerBytes(32, -1));
  zorvtest::InviteFields result = Invite(32);
  result.result = 0;
  const std::string m = zorvtest::BuildInviteResult(result);
  ASSERT_TRUE(invitations->OnResult(reinterpret_cast<const uint8_t*>(m.data()), static_cast<uint32_t>(m.size())));
  const auto& history = game->m_pUIManager->GetChatManager()->GetHistory();
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back().strText, u"[9705 アリス 森の戦い]");
}

TEST_F(GameInvitations, LeavingTheFieldDeclinesTheInvitationsLeft) {
  Arrive(33);
  invitations->Poll();
  data->m_dwZoneChange = 1;
  LeavePlayMain(game->m_pTaskSys);
  own = nullptr;  // the floors went with the field
  list = nullptr;
  floor = nullptr;
  const auto sent = Sent(452);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], AnswerBytes(33, -1));
  EXPECT_TRUE(game->m_pInvitations->GetEntries().empty());
}

}  // namespace
