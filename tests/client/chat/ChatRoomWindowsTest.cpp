// The chat room windows of the play screen with the room manager behind
// them: the dialog that creates a room, the main window that follows the
// room's answers (faces, lines, expressions, the input line and its
// history), leaving by the close box, and the password window's three tries.
#include "../ui/UiTestWindows.h"
#include "ChatActors.h"

#include "CGWCharaInfo.h"
#include "CGWChatRoomFrame.h"
#include "CGWChatWndManager.h"
#include "CGWPlayWindows.h"
#include "Chat/CChatDataCl.h"
#include "Chat/CChatRoomManagerCl.h"

#include <layer/clock.h>

#include <string>
#include <vector>

namespace {

using questiontest::kClock;
using questiontest::kOwnFloor;
using questiontest::kOwnId;
using questiontest::ServerMessage;

constexpr uint64_t kMateId = 0xC000000100000002ull;
constexpr uint64_t kThirdId = 0xC000000100000003ull;
constexpr uint32_t kRoom = 42;

// The same answer 349 built with the message helper. Each member takes 12 bytes from offset 112,
// and the last 4 bytes close the run: two members give 112 + 24 + 4 = 140. The result at 12 is not
// written, which the manager reads as being let in.
ServerMessage RoomInfo(const std::vector<uint64_t>& members) {
  ServerMessage m(349, 112 + 12 * members.size() + 4);
  m.U32(16, kRoom).U64(20, kOwnId).Text(32, u"茶室");
  size_t at = 112;
  for (uint64_t id : members) {
    m.U16(at, 193).U16(at + 2, 3).U64(at + 4, id);
    at += 12;
  }
  return m;
}

class ChatRoomWindowsTest : public questiontest::QuestionFixture, public uitest::UiFixture {
 protected:
  // Just the messages these windows need: the refusal in battle and the two captions, 作成 and 変更.
  ChatRoomWindowsTest() : QuestionFixture({{7606, u"戦闘中"}, {7656, u"作成"}, {7657, u"変更"}}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    // The order counts: the manager is set up, then the play screen's windows are made, and after
    // that the frame can be fetched. The cast gives null if the window has another type, which the
    // ASSERT catches.
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    frame = dynamic_cast<CGWChatRoomFrame*>(game->m_pUIManager->GetPlayWindow(kWndChatRoom));
    ASSERT_NE(frame, nullptr);
    rooms = game->m_pChatData->GetRooms();
    ASSERT_NE(rooms, nullptr);
    // The frame is already the manager's view, with no SetView in the test. That link is what lets
    // the server's answers open and fill the windows below.
    ASSERT_EQ(rooms->GetView(), frame);
    own = chattest::AddActor(game, kOwnId, u"旅人", true);
    chattest::AddActor(game, kMateId, u"相棒", false);
    chattest::AddActor(game, kThirdId, u"三人目", false);
  }
  void TearDown() override {
    // The play windows go before the user interface they stand on, and both before the base class
    // takes down its part.
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    QuestionFixture::TearDown();
  }
  // The own character creates the room through the dialog; the server lets it in.
  CGWChatRoomMainWnd* Enter(const std::vector<uint64_t>& members) {
    // Works like a player: open, type, press OK. The press sends the request that OnRoomInfo needs
    // to have waiting, so the answer cannot be fed in without it. The main window is returned once
    // the answer has been handled.
    frame->Open(true);
    frame->GetNameEdit().SetEditText(u"茶室");
    frame->OnCommand(GWBN_CLICKED, CGWChatRoomFrame::kOkId, 0, 0, &frame->GetOkButton());
    const ServerMessage info = RoomInfo(members);
    EXPECT_TRUE(rooms->OnRoomInfo(info.Data(), info.Size()));
    return frame->GetMainWindow();
  }
  std::vector<std::u16string> Names(CGWChatFaceView& view) {
    std::vector<std::u16string> names;
    for (int i = 0; i < view.GetFaceCount(); ++i) names.push_back(view.GetFace(i)->GetName());
    return names;
  }

  CGWChatRoomFrame* frame = nullptr;
  CChatRoomManagerCl* rooms = nullptr;
  CActorCl* own = nullptr;
};

TEST_F(ChatRoomWindowsTest, TheDialogCreatesARoomAndTheMainWindowShowsIt) {
  game->m_pUIManager->ShowChatRoomFrm(false, true);
  EXPECT_TRUE(frame->IsWindowVisible(false));
  EXPECT_EQ(frame->GetMode(), CGWChatRoomFrame::kCreate);
  // The password line stays hidden until its option is clicked, and the click both sets the flag
  // and shows the line.
  EXPECT_FALSE(frame->GetPasswordEdit().IsWindowVisible(false));
  frame->OnCommand(GWBN_CLICKED, CGWChatRoomFrame::kWithPasswordId, 0, 0, nullptr);
  EXPECT_TRUE(frame->HasPassword());
  EXPECT_TRUE(frame->GetPasswordEdit().IsWindowVisible(false));
  frame->GetNameEdit().SetEditText(u"茶室");
  frame->GetPasswordEdit().SetEditText(u"abcd");
  frame->OnCommand(GWBN_CLICKED, CGWChatRoomFrame::kOkId, 0, 0, &frame->GetOkButton());
  const auto sent = Sent(348);
  ASSERT_EQ(sent.size(), 1u);
  // Room number 0 asks for a new room. The name begins at 28 and the password at 92, and the first
  // character of each is enough to show that both texts were put in their places.
  EXPECT_EQ(U32At(sent[0], 12), 0u);
  EXPECT_EQ(qvk::NGetLE16(&sent[0][28]), u'茶');
  EXPECT_EQ(qvk::NGetLE16(&sent[0][92]), u'a');
  EXPECT_TRUE(frame->IsWindowVisible(false)) << "the dialog waits for the answer";

  // The answer, not the OK button, swaps the windows: the dialog closes and the main window opens
  // with the room's name as its caption.
  const ServerMessage info = RoomInfo({kOwnId, kMateId});
  ASSERT_TRUE(rooms->OnRoomInfo(info.Data(), info.Size()));
  CGWChatRoomMainWnd* main = frame->GetMainWindow();
  EXPECT_FALSE(frame->IsWindowVisible(false));
  EXPECT_TRUE(main->IsWindowVisible(false));
  char16_t caption[64] = {};
  main->GetWindowText(caption, 64);
  EXPECT_EQ(std::u16string(caption), u"茶室");
  // The members are split: the own character has a view to itself and the others share the member
  // view.
  EXPECT_EQ(Names(main->GetOwnView()), std::vector<std::u16string>{u"旅人"});
  EXPECT_EQ(Names(main->GetMemberView()), std::vector<std::u16string>{u"相棒"});
}

TEST_F(ChatRoomWindowsTest, TheUiManagerTogglesTheDialogAndClosesThePasswordWindowWithIt) {
  CGWUIManager* ui = game->m_pUIManager;
  ui->ShowChatRoomFrm(true, false);
  EXPECT_TRUE(frame->IsWindowVisible(false));
  EXPECT_EQ(frame->GetMode(), CGWChatRoomFrame::kCreate);
  // Opened between the two toggles, so the second call has two windows to close: the dialog it
  // switches off and this one along with it.
  frame->ShowPasswordWindow(true, kRoom);
  ASSERT_TRUE(frame->GetPasswordWindow().IsWindowVisible(false));
  ui->ShowChatRoomFrm(true, false);
  EXPECT_FALSE(frame->IsWindowVisible(false));
  EXPECT_FALSE(frame->GetPasswordWindow().IsWindowVisible(false));
}

TEST_F(ChatRoomWindowsTest, TheDialogIsRefusedInBattle) {
  // A battle id other than 0 means the character is fighting. Open then shows message 7606 and
  // leaves the dialog hidden.
  own->m_qwBattleId = 5;
  const size_t before = Lines().size();
  frame->Open(true);
  EXPECT_FALSE(frame->IsWindowVisible(false));
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"戦闘中"});
}

TEST_F(ChatRoomWindowsTest, FacesFollowTheMembersAndTheirExpressions) {
  CGWChatRoomMainWnd* main = Enter({kOwnId, kMateId});
  // Room for the fixed 124 bytes and the records: mark 192 at 124, the member at 128, mark 194 at
  // 140. The group names the third character alone, so the mate's face must go and the new one
  // come.
  ServerMessage update(351, 124 + 4 + 12 + 12 + 4 + 4);
  update.U32(16, kRoom).U64(24, kOwnId).Text(32, u"茶室");
  update.U16(124, 192).U16(126, 1).U16(128, 193).U16(130, 3).U64(132, kThirdId).U16(140, 194).U16(142, 1);
  rooms->OnRoomUpdate(update.Data(), update.Size());
  EXPECT_EQ(Names(main->GetMemberView()), std::vector<std::u16string>{u"三人目"});

  ServerMessage face(359, 32);
  face.U32(12, kRoom).U32(16, kOwnFloor).U64(20, kThirdId).U32(28, 1);
  ASSERT_TRUE(rooms->OnFaceExpression(face.Data(), face.Size()));
  // Faces are found by character id, so the expression reaches the right one whatever its place in
  // the view.
  CGWChatFaceOne* third = main->GetMemberView().FindFace(kThirdId);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetExpression(), 1u);
  // The face goes back to plain when more than 10000 ms have passed: at exactly 10000 it stays, at
  // 10001 it changes. OnUpdate makes the check, so moving the clock alone changes nothing.
  layer::SetTestClock(kClock + 10000);
  third->OnUpdate();
  EXPECT_EQ(third->GetExpression(), 1u) << "ten seconds are not yet past";
  layer::SetTestClock(kClock + 10001);
  third->OnUpdate();
  EXPECT_EQ(third->GetExpression(), CGWChatFaceOne::kPlain);
}

TEST_F(ChatRoomWindowsTest, TheInputLineSendsRoomLinesAndKeepsThemForRecall) {
  CGWChatRoomMainWnd* main = Enter({kOwnId, kMateId});
  // A line that begins with a slash is neither sent nor kept for recall. That is why one line is
  // counted after two submits.
  main->GetInput().SetEditText(u"/shout no");
  main->Submit();
  main->GetInput().SetEditText(u"こんにちは");
  main->Submit();
  ASSERT_EQ(hooks.m_ChatSent.size(), 1u);
  EXPECT_EQ(hooks.m_ChatSent[0].text, u"こんにちは");
  // Mode 8 is the kind that the chat router takes for room lines.
  EXPECT_EQ(hooks.m_ChatSent[0].nMode, 8);
  EXPECT_EQ(main->GetInput().CGWTextEditBox::GetText(), std::u16string());
  CGWChatWndManager* chats = game->m_pUIManager->GetChatManager();
  ASSERT_EQ(chats->GetTypedCount(), 1u) << "the command line is not kept";
  // A positive step goes back to older lines and stops at the oldest. A negative one goes forward,
  // and past the newest line the input is empty again.
  main->Recall(1);
  EXPECT_EQ(main->GetInput().CGWTextEditBox::GetText(), std::u16string(u"こんにちは"));
  main->Recall(1);  // the oldest stays
  EXPECT_EQ(main->GetInput().CGWTextEditBox::GetText(), std::u16string(u"こんにちは"));
  main->Recall(-1);
  EXPECT_EQ(main->GetInput().CGWTextEditBox::GetText(), std::u16string());

  // A line from the server takes the other way in, through the manager to the window's list, and
  // does not touch the input.
  rooms->PutRoomLine(kMateId, u"やあ");
  ASSERT_EQ(main->GetLines().GetLineCount(), 1);
}

TEST_F(ChatRoomWindowsTest, TheCloseBoxLeavesTheRoom) {
  CGWChatRoomMainWnd* main = Enter({kOwnId});
  // The close box works through the manager: message 354 goes out and the room is gone before any
  // answer. The second close finds no room and returns the failure result.
  EXPECT_EQ(main->OnClose(), GW_RESULT_HANDLED);
  const auto sent = Sent(354);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(U32At(sent[0], 12), kRoom);
  EXPECT_EQ(rooms->GetRoom(), nullptr);
  EXPECT_FALSE(main->IsWindowVisible(false));
  EXPECT_EQ(main->OnClose(), GW_RESULT_FAIL) << "no room: the close is refused";
}

TEST_F(ChatRoomWindowsTest, AMembersFaceMenuPutsItOnTheRefusalListAndShowsItsInformation) {
  CGWChatRoomMainWnd* main = Enter({kOwnId, kMateId});
  ASSERT_EQ(main->GetMemberView().GetFaceCount(), 1);
  // The own character is in the other view, so the first face here is the mate's.
  CGWChatFaceOne* mate = main->GetMemberView().GetFace(0);
  mate->RunMenu(CGWChatFaceOne::kMenuRefuse);
  const auto refused = Sent(283);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(U32At(refused[0], 24), 1u) << "operation 1: add";
  EXPECT_EQ(U32At(refused[0], 28), 1u) << "list 1: refusals";
  EXPECT_EQ(U64At(refused[0], 36), kMateId);
  // The name travels next to the id, at offset 44.
  EXPECT_EQ(qvk::NGetLE16(&refused[0][44]), u'相');
  mate->RunMenu(CGWChatFaceOne::kMenuInfo);
  CGWCharaInfo* info = game->m_pUIManager->GetCharaInfoFrm();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetCharacter(), kMateId);
}

TEST_F(ChatRoomWindowsTest, ThePasswordWindowGivesUpAfterThreeTries) {
  rooms->SetActorRoom(kMateId, kRoom, CChatRoomManagerCl::kRoomPassword);
  rooms->JoinActorRoom(kMateId);
  CGWChatRoomPassword& password = frame->GetPasswordWindow();
  ASSERT_TRUE(password.IsWindowVisible(false));
  EXPECT_EQ(password.GetRoom(), kRoom);
  // OK on an empty line neither counts as a try nor sends a request.
  password.Ok();  // empty: nothing
  EXPECT_EQ(password.GetTries(), 0);
  password.GetEdit().SetEditText(u"wxyz");
  // The first counted try sends the request for the room. The next two press OK again with the
  // same text: after the second the window is still open, after the third it closes and its room
  // is set back to 0.
  password.Ok();
  EXPECT_EQ(U32At(Sent(348).at(0), 12), kRoom);
  password.Ok();
  EXPECT_TRUE(password.IsWindowVisible(false));
  password.Ok();
  EXPECT_FALSE(password.IsWindowVisible(false));
  EXPECT_EQ(password.GetRoom(), 0u);
}

}  // namespace
