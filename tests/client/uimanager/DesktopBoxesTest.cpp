// The desktop and the boxes the UI manager opens on it: the server's
// question (54) answered sends 334 with the chosen button and the box's
// value; the carry, title-gift and quit boxes open once and close on
// request; the quit box without a logout window goes when asked for the
// logout window.
#include <gtest/gtest.h>

#include "../ui/CellFont.h"
#include "CGWDesktop.h"
#include "CGWModelessMsgBox.h"
#include "CGWUIManager.h"
#include "NetContextFixture.h"
#include "net/WireBytes.h"

#include <ZivA_CNFontManager.h>

#include <memory>
#include <vector>

namespace {

// All four bytes differ, so a swapped byte order or a shifted field would show in the compared
// message.
constexpr uint32_t kServerValue = 0x12345678;

// Each test gets an 800 by 600 UI system whose desktop is already installed and a manager bound to
// it. The tests call the manager directly and look the resulting boxes up by window id.
class DesktopBoxes : public zorvtest::NetContextFixture {
 protected:
  void SetUp() override {
    NetContextFixture::SetUp();
    uitest::UseCellFont(gi);
    desktop = new CGWDesktop;
    desktop->InitScreenWindow(ui.get(), 0, 0, 800, 600, GWS_INPUTPASS);
    ASSERT_TRUE(ui->Init(nullptr, desktop));
    ASSERT_TRUE(manager.Init(ui.get(), nullptr));
  }
  void TearDown() override {
    // The manager shuts down while the UI system and the network context it was set up with still
    // exist.
    manager.Shutdown();
    NetContextFixture::TearDown();
  }
  // Null when no window has the id, and also when the window found is not a modeless message box.
  CGWModelessMsgBox* Box(uint32_t id) { return dynamic_cast<CGWModelessMsgBox*>(manager.FindWindow(id)); }

  std::unique_ptr<CGWUISystem> ui = std::make_unique<CGWUISystem>(800, 600);
  CGWDesktop* desktop = nullptr;
  CGWUIManager manager;
};

TEST_F(DesktopBoxes, TheServersQuestionAnsweredSendsTheButtonAndTheValue) {
  EnterRoom();
  auto* box = new CGWModelessMsgBox;
  box->SetButton(0, u"はい", 1);
  box->SetButton(1, u"いいえ", 2);
  ASSERT_TRUE(box->Create(ui.get(), kWndServerBox, u"TEST", u"質問", 0, nullptr, nullptr, kServerValue));
  // The answer is posted to the desktop directly, without a click on the box. The 2 is the id
  // given to the second button, so it must come back as the first value after the head, followed
  // by the value passed to Create.
  desktop->PostNotify(desktop, GWN_MSGBOX_ANSWER, kWndServerBox, 2, 0, box);
  ASSERT_TRUE(Until([&] { return !GameMessages(334).empty(); }));
  std::vector<uint8_t> sent = GameMessages(334).front();
  // The size check is fatal because the loop below writes to indexes 5 to 8.
  ASSERT_EQ(sent.size(), 24u);
  const std::vector<uint8_t> expected =
      nettest::WireBytes().Head(0, 334, 24).U32(2).U32(kServerValue).U32(0).bytes;
  // The engine numbers the message: the placeholder goes back before comparing.
  for (int i = 5; i < 9; ++i) sent[i] = 0xFF;
  EXPECT_EQ(sent, expected);
}

TEST_F(DesktopBoxes, TheCarryAndTitleGiftBoxesOpenOnceAndCloseOnRequest) {
  ASSERT_TRUE(manager.ShowCarryRequestBox(true, u"ボブ"));
  EXPECT_FALSE(manager.ShowCarryRequestBox(true, u"ボブ")) << "one box at a time";
  ASSERT_NE(Box(kWndCarryBox), nullptr);
  EXPECT_EQ(Box(kWndCarryBox)->GetMessageText(),
            u"ボブさんがあなたをおんぶしようとしています。\nよろしいですか？");
  EXPECT_EQ(Box(kWndCarryBox)->GetOwner(), desktop);
  ASSERT_TRUE(manager.ShowTitleGiftBox(true, u"ボブ", u"勇者"));
  EXPECT_EQ(Box(kWndTitleGiftBox)->GetMessageText(),
            u"ボブさんが、\n「勇者」\nの称号をあなたに与えようとしています。\nよろしいですか？");
  manager.ReleasePlayMain();  // the play screen's end closes both
  // ReleasePlayMain only has to request the closing: the lookups come after the queue is pumped
  // and the pending windows are destroyed.
  ui->PumpMessages();
  ui->DestroyPendingWindows();
  EXPECT_EQ(Box(kWndCarryBox), nullptr);
  EXPECT_EQ(Box(kWndTitleGiftBox), nullptr);
}

TEST_F(DesktopBoxes, TheInvitationBoxKeepsTheRequestSignExtended) {
  ASSERT_TRUE(manager.ShowInvitationBox(true, -3, u"招待", u"参加しますか？"));
  EXPECT_TRUE(manager.IsInvitationBoxOpen());
  // -3 widened with its sign gives this value; filled up with zeros from 32 bits it would be
  // 0x00000000FFFFFFFD.
  EXPECT_EQ(Box(kWndInvitationBox)->m_qwUserTag, 0xFFFFFFFFFFFFFFFDull);
  EXPECT_FALSE(manager.ShowInvitationBox(true, 4, u"招待", u"二つ目"));
}

TEST_F(DesktopBoxes, HidingAnotherInvitationLeavesTheOpenBox) {
  ASSERT_TRUE(manager.ShowInvitationBox(true, 7, u"招待", u"参加しますか？"));
  // Hiding request 8 reports success although the open box belongs to request 7 and must stay.
  ASSERT_TRUE(manager.ShowInvitationBox(false, 8, nullptr, nullptr));
  ui->PumpMessages();
  ui->DestroyPendingWindows();
  ASSERT_NE(Box(kWndInvitationBox), nullptr) << "closing would answer invitation 7";
  ASSERT_TRUE(manager.ShowInvitationBox(false, 7, nullptr, nullptr));
  ui->PumpMessages();
  ui->DestroyPendingWindows();
  EXPECT_EQ(Box(kWndInvitationBox), nullptr);
}

TEST_F(DesktopBoxes, TheQuitBoxOpensOnceAndGoesForTheLogoutWindow) {
  ASSERT_TRUE(manager.ShowExitPrompt(false));
  // Asking again while the box is open still returns true, unlike the carry box, whose second
  // request returns false.
  ASSERT_TRUE(manager.ShowExitPrompt(false));
  ASSERT_NE(Box(kWndQuitBox), nullptr);
  EXPECT_EQ(Box(kWndQuitBox)->GetType(), 4u) << "yes and no";
  EXPECT_FALSE(manager.ShowExitPrompt(true)) << "this client has no logout window";
  // No pumping here: the lookup must already fail when the call returns, even though the call
  // itself returned false.
  EXPECT_EQ(Box(kWndQuitBox), nullptr);
}

}  // namespace
