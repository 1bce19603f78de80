// The window menu of the layout frames: a right click on a frame's caption
// opens it at the click point, listing the play-screen windows that exist;
// a choice shows or closes the window through the UI manager.
#include "CGWLayoutFrame.h"
#include "CGWPopupMenu.h"
#include "CGWUIManager.h"
#include "PlayContextFixture.h"
#include "UiInput.h"
#include "UiTestWindows.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kFrameStyle = GWS_VISIBLE | GWS_OVERLAPPED | GWS_CAPTION | GWS_BORDER | GWS_CLOSEBOX;

class TestFrame : public CGWLayoutFrame {};

// Window 1 has a text but no window, window 10 a window but no text; window 2
// is minimised and window 8 (the frame) shown.
class WindowMenuTest : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  // Text ids do not run in step with window ids: 7205 belongs to window 8. Window 10 gets no entry
  // here, which is what leaves it without a text.
  WindowMenuTest() : PlayContextFixture({{7200, u"窓一"}, {7201, u"窓二"}, {7205, u"窓八"}}) {}
  void SetUp() override {
    PlayContextFixture::SetUp();
    ASSERT_TRUE(context->m_pUIManager->Init(&Ui(), nullptr));
    // The control id, here 8, is the window number the menu goes by; the two windows below take 2
    // and 10 the same way.
    ASSERT_TRUE(
        m_frame.Create(&Ui(), u"フレーム", 100, 100, 300, 200, kFrameStyle, 0, nullptr, nullptr, 8, 0, 0));
    m_two = Make("two", Desktop(), {500, 400, 600, 450}, GWS_VISIBLE | GWS_MINIMIZED, 2);
    // Style 0 leaves this window hidden, so a later GW_SW_NORMAL can only come from a menu
    // command.
    m_ten = Make("ten", Desktop(), {500, 500, 600, 550}, 0, 10);
  }
  void TearDown() override {
    // The frame is a member and is destroyed before the UiFixture base, so the window tree must be
    // taken down here while the frame still exists.
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  void Frame() {
    m_input.Step();
    Ui().ProcessInput(m_input.Mapper(), false, 0);
  }
  // Press and release fall in separate frames, so the UI system processes each change of the
  // button on its own.
  void Click(POINT pt, int button) {
    m_input.MoveTo(pt.x, pt.y);
    m_input.Button(button, true);
    Frame();
    m_input.Button(button, false);
    Frame();
  }
  // Right click on the caption at (150, 105), then the window submenu opened by hovering it.
  CGWMenuItemList* OpenWindowMenu() {
    Click({150, 105}, 1);
    CGWPopupMenu* popup = Ui().GetPopupMenu();
    if (popup == nullptr || !popup->HasMenu()) return nullptr;
    // The root list opens at the click point (150, 105), so this point lies 10 right and 7 down in
    // it, on its first item.
    m_input.MoveTo(160, 112);
    Frame();
    return popup->GetItemList()->ItemAt(0)->m_pSubMenu;
  }

  UiInput m_input;
  TestFrame m_frame;
  uitest::LogWindow* m_two = nullptr;
  uitest::LogWindow* m_ten = nullptr;
};

TEST_F(WindowMenuTest, ACaptionRightClickOpensTheWindowMenuAtThePoint) {
  CGWMenuItemList* windows = OpenWindowMenu();
  ASSERT_NE(windows, nullptr);
  CGWPopupMenu* popup = Ui().GetPopupMenu();
  const CGWMenuItemList* root = popup->GetItemList();
  EXPECT_EQ(root->m_rc.left, 150);
  EXPECT_EQ(root->m_rc.top, 105);
  ASSERT_EQ(root->Items().size(), 1u);
  const CGWMenuItem* top = root->ItemAt(0);
  EXPECT_EQ(std::u16string(top->m_szText), u"ウィンドウ");
  EXPECT_EQ(top->m_dwID, 32767u);
  EXPECT_TRUE(top->IsOpen());
  EXPECT_EQ(popup->GetOwner(), &m_frame);
  EXPECT_EQ(popup->GetTrackFlags(), 0x10000005u);
  // A row needs both a text and an existing window, which drops windows 1 and 10.
  ASSERT_EQ(windows->Items().size(), 2u);
  EXPECT_EQ(std::u16string(windows->ItemAt(0)->m_szText), u"窓二");
  EXPECT_EQ(windows->ItemAt(0)->m_dwID, 100001u);
  EXPECT_EQ(windows->ItemAt(0)->m_dwFlags & GWMF_CHECKED, 0u) << "minimised";
  EXPECT_EQ(std::u16string(windows->ItemAt(1)->m_szText), u"窓八");
  // The command id is tied to the window and not to the row: the second row has 100004, not
  // 100002.
  EXPECT_EQ(windows->ItemAt(1)->m_dwID, 100004u);
  EXPECT_EQ(windows->ItemAt(1)->m_dwFlags & GWMF_CHECKED, GWMF_CHECKED);
}

TEST_F(WindowMenuTest, ChoicesShowHiddenOrMinimisedWindowsAndCloseShownOnes) {
  CGWMenuItemList* windows = OpenWindowMenu();
  ASSERT_NE(windows, nullptr);
  // The rectangle is copied because the choice closes the menu. It is in screen coordinates, as
  // Click expects.
  const RECT two = windows->ItemAt(0)->m_rc;
  Click({two.left + 10, two.top + 8}, 0);
  EXPECT_EQ(m_two->GetShowState(), GW_SW_NORMAL);
  EXPECT_FALSE(Ui().GetPopupMenu()->HasMenu());
  EXPECT_EQ(Ui().GetActiveWindow(), m_two) << "shown, it takes the activation";

  windows = OpenWindowMenu();
  ASSERT_NE(windows, nullptr);
  // Window 8 is shown, so choosing its row closes it, where the same click on window 2 restored
  // it.
  const RECT eight = windows->ItemAt(1)->m_rc;
  Click({eight.left + 10, eight.top + 8}, 0);
  EXPECT_EQ(m_frame.GetShowState(), GW_SW_HIDE) << "closing a layout frame hides it";
  EXPECT_TRUE(m_frame.IsCreated());
}

TEST_F(WindowMenuTest, CommandsWithoutAWindowAreLeftToTheFrame) {
  CGWUIManager* manager = context->m_pUIManager;
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->OnWindowMenuCommand(100000, 0)) << "window 1 does not exist";
  EXPECT_FALSE(manager->OnWindowMenuCommand(12345, 0));
  // Having no text only keeps window 10 out of the list; its command still works.
  EXPECT_TRUE(manager->OnWindowMenuCommand(100006, 0)) << "window 10 exists without a text";
  EXPECT_EQ(m_ten->GetShowState(), GW_SW_NORMAL);
}

}  // namespace
