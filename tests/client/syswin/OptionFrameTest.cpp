// The options frame as the play screen builds it: its tabs and pages, its
// buttons' places and smallest size, and each page's controls writing their
// settings and applying them at once; the resets of each page; the battle
// switch of the general page's two controls.
#include <gtest/gtest.h>

#include "../ui/CellFont.h"
#include "../ui/UiTestWindows.h"
#include "CGWModelessMsgBox.h"
#include "CGWOptGeneralWnd.h"
#include "CGWOptGrapchicsWnd.h"
#include "CGWOptKeyConfigWnd.h"
#include "CGWOptSoundWnd.h"
#include "CGWOptionFrame.h"
#include "CGWOptionScrollWnd.h"
#include "CGWScrollBarCtrl.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "GameOptions.h"
#include "PlayContextFixture.h"

#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNGameProperty.h>
#include <ZivA_CNFontManager.h>

#include <memory>

namespace {

// Ids in the player's option store, reached through PlayerOptions(). The kOpt ids used further
// down belong to the other store, gameOptions, so the two sets must not be mixed.
constexpr int32_t kEnterChatMode = 2, kDrawEffect = 10, kEnableMsgLog = 13, kWndOffInBtl = 16;

// Builds the play screen's windows on a test context and drives the options frame by posted
// notifications. A test changes a control or a store, pumps the messages, and then compares the
// control, the store and the part of the client that the setting acts on.
class OptionFrame : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  OptionFrame()
      : PlayContextFixture({{4100, u"一般"}, {4101, u"画像"}, {4102, u"音"}, {4103, u"キー"}, {4115, u"初期化"},
                            {4116, u"閉じる"}, {6300, u"OK"}, {6301, u"キャンセル"}}) {}
  // The game options are registered and hung on the interface before InitPlayMain builds the
  // windows, so the pages find their settings when they are created.
  void SetUp() override {
    PlayContextFixture::SetUp();
    uitest::UseCellFont(gi);
    RegisterGameOptions(gameOptions);
    gi.m_pGameOption = &gameOptions;
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
    frame = dynamic_cast<CGWOptionFrame*>(manager->GetPlayWindow(kWndOption));
    ASSERT_NE(frame, nullptr);
  }
  // The play windows go first, while the options and the UI they use still exist. The interface's
  // pointer is cleared because it points at a member of this fixture, which dies with the test.
  void TearDown() override {
    manager->ReleasePlayMain();
    gi.m_pGameOption = nullptr;
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  // The page at the index, or null when it is of another type. The order is general 0, graphics 1,
  // sound 2, keys 3.
  template <class Page>
  Page* PageAt(int index) {
    return dynamic_cast<Page*>(frame->GetPage(index));
  }
  // A control's notification to its page, as a click or a change sends it.
  void Notify(CGWBase* control, uint32_t code, uintptr_t a = 0) {
    control->PostNotify(control->GetOwner(), code, a != 0 ? a : control->GetCtrlID(), 0, 0, control);
    Ui().PumpMessages();
  }
  // A check box clicked to the state.
  void Click(CGWCheckBoxCtrl& box, int state) {
    box.SetCheck(state);
    box.PostNotify(box.GetOwner(), GWCHN_CLICKED, box.GetCtrlID(), uintptr_t(state), 0, &box);
    Ui().PumpMessages();
  }
  // Looks at the window's own style bit alone; a hidden parent makes no difference.
  static bool Shown(const CGWBase& w) { return (w.GetStyle() & GWS_VISIBLE) != 0; }
  static RECT Rect(const CGWBase& w) {
    RECT rc;
    w.GetWindowRect(&rc);
    return rc;
  }
  qvk::CNGameProperty& PlayerOptions() { return *context->m_pPlayerOption; }

  qvk::CNGameProperty gameOptions;
  CGWUIManager* manager = nullptr;
  CGWOptionFrame* frame = nullptr;
};

// Pages have the ids 1001 to 1004 and their holders 1005 to 1008. Visibility is checked on the
// holders, since switching tabs shows and hides those.
TEST_F(OptionFrame, FourTabsOnePageShownAtATimeAndTheButtonsAtTheBottomRight) {
  ASSERT_EQ(frame->Tabs().GetTabCount(), 4);
  const char16_t* captions[] = {u"一般", u"画像", u"音", u"キー"};
  for (int i = 0; i < 4; ++i) {
    CGWTabInfo info;
    ASSERT_TRUE(frame->Tabs().GetTabInfo(i, &info));
    EXPECT_EQ(info.caption, captions[i]);
    ASSERT_NE(frame->GetPage(i), nullptr);
    EXPECT_EQ(frame->GetPage(i)->GetCtrlID(), 1001u + uint32_t(i));
    EXPECT_EQ(frame->GetHolder(i)->GetCtrlID(), 1005u + uint32_t(i));
  }
  EXPECT_TRUE(Shown(*frame->GetHolder(0)));
  frame->PostNotify(frame, GWTCN_CLICK, 2, 0, 0, &frame->Tabs());
  Ui().PumpMessages();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(*frame->GetHolder(i)), i == 2) << i;
  EXPECT_EQ(frame->Tabs().GetCurTab(), 2);

  // Too small a size keeps the smallest; the buttons keep to the bottom right.
  frame->SetWindowPos(0, 0, 300, 200, 0);
  RECT rc = Rect(*frame);
  EXPECT_EQ(rc.right - rc.left, 514);
  EXPECT_EQ(rc.bottom - rc.top, 296);
  frame->SetWindowPos(0, 0, 600, 400, 0);
  RECT client;
  frame->GetClientRect(&client);
  // The client area is moved to screen coordinates to be comparable with the buttons' window
  // rectangles.
  frame->ClientToScreenRect(&client);
  const RECT reset = Rect(*frame->FindChildByCtrlID(CGWOptionFrame::kResetId)),
             close = Rect(*frame->FindChildByCtrlID(CGWOptionFrame::kCloseId));
  EXPECT_EQ(close.right, client.right - 8);
  EXPECT_EQ(close.top, client.bottom - 28);
  EXPECT_EQ(reset.right, close.left - 16);
  EXPECT_EQ(reset.top, close.top);
}

// Both values are changed in the stores behind the pages' backs. The draw effect belongs to the
// graphics page and must return to 1, while the master volume belongs to the sound page and must
// keep its 10.
TEST_F(OptionFrame, TheCloseButtonHidesTheFrameAndTheResetButtonResetsTheShownPageOnly) {
  frame->ShowWindow(GW_SW_NORMAL);
  PlayerOptions().SetInt(kDrawEffect, 0);
  gameOptions.SetInt(kOptVolumeMaster, 10);
  frame->SelectPage(CGWOptionFrame::kGraphics);
  Notify(frame->FindChildByCtrlID(CGWOptionFrame::kResetId), GWBN_CLICKED);
  EXPECT_EQ(PlayerOptions().GetInt(kDrawEffect), 1) << "the graphics page's option is back";
  EXPECT_EQ(PageAt<CGWOptGrapchicsWnd>(1)->DrawEffectBox().GetCheck(), 1) << "and shown";
  EXPECT_EQ(gameOptions.GetInt(kOptVolumeMaster), 10) << "another page's is not touched";
  Notify(frame->FindChildByCtrlID(CGWOptionFrame::kCloseId), GWBN_CLICKED);
  // A second pump, after the one inside Notify, delivers what handling the click may itself have
  // posted.
  Ui().PumpMessages();
  EXPECT_FALSE(Shown(*frame));
}

TEST_F(OptionFrame, GeneralChecksWriteThePlayerOptionsAndTheLogSwitchActsAtOnce) {
  auto* page = PageAt<CGWOptGeneralWnd>(0);
  ASSERT_NE(page, nullptr);
  Click(*page->FindCheck(1008), 1);
  EXPECT_EQ(PlayerOptions().GetInt(kEnableMsgLog), 1);
  EXPECT_TRUE(manager->IsMessageLogEnabled());
  Click(*page->FindCheck(1012), 0);
  EXPECT_EQ(PlayerOptions().GetInt(kWndOffInBtl), 0);
  // The box was just clicked to 0, so a check of 1 after the refresh can only come from the store.
  PlayerOptions().SetInt(kWndOffInBtl, 1);
  manager->RefreshOptionPages();
  EXPECT_EQ(page->FindCheck(1012)->GetCheck(), 1) << "the pages reload from the store";
  // The reset acts on the page being shown, so the general page is selected first.
  frame->SelectPage(CGWOptionFrame::kGeneral);
  frame->ResetCurrentPage();
  EXPECT_EQ(PlayerOptions().GetInt(kEnableMsgLog), 0) << "back to its registered default";
}

// No battle is started; the switch is called directly. Box 1008 serves as the control that must
// not be greyed.
TEST_F(OptionFrame, InBattleTheResetPositionsButtonAndTheBattleBoxAreDisabled) {
  auto* page = PageAt<CGWOptGeneralWnd>(0);
  manager->EnableOptionPages(false);
  EXPECT_NE(page->ResetPosButton().GetStyle() & GWS_DISABLED, 0u);
  EXPECT_NE(page->FindCheck(1012)->GetStyle() & GWS_DISABLED, 0u);
  EXPECT_EQ(page->FindCheck(1008)->GetStyle() & GWS_DISABLED, 0u) << "the others stay";
  manager->EnableOptionPages(true);
  EXPECT_EQ(page->ResetPosButton().GetStyle() & GWS_DISABLED, 0u);
  EXPECT_EQ(page->FindCheck(1012)->GetStyle() & GWS_DISABLED, 0u);
}

TEST_F(OptionFrame, TheResetPositionsQuestionAnsweredNoChangesNothing) {
  auto* page = PageAt<CGWOptGeneralWnd>(0);
  Notify(&page->ResetPosButton(), GWBN_CLICKED);
  auto* box = dynamic_cast<CGWModelessMsgBox*>(page->FindChildByCtrlID(CGWOptGeneralWnd::kResetPosBox));
  ASSERT_NE(box, nullptr) << "the box is the page's own";
  EXPECT_EQ(box->GetType(), 0x210u);
  EXPECT_NE(box->GetStyle() & GWS_POPUP, 0u);
  // The No answer: the second button, at index 1, reports the value 2 to the box itself.
  box->PostNotify(box, GWBN_CLICKED, 2, 0, 0, box->GetButton(1));
  Ui().PumpMessages();
  // Windows waiting for destruction are removed in this separate step, so the box is looked up
  // after it.
  Ui().DestroyPendingWindows();
  EXPECT_EQ(page->FindChildByCtrlID(CGWOptGeneralWnd::kResetPosBox), nullptr);
}

// The content is rounded up to whole rows and the visible part down, so a partly filled last row
// can still be reached. With a content of 200 and a height of 100 that is 13 rows less 6, a
// largest position of 7.
TEST_F(OptionFrame, AGeneralPageTallerThanItsHolderScrollsInRowsOfSixteen) {
  CGWOptionScrollWnd& holder = *frame->GetHolder(0);
  const int content = PageAt<CGWOptGeneralWnd>(0)->GetContentHeight();
  // More than 160 pixels make at least 11 rows, so the largest position is at least 5 and the
  // position 3 used below is within range.
  ASSERT_GT(content, 160);
  holder.SetWindowPos(0, 0, 400, 100, 0);
  ASSERT_TRUE(holder.IsScrollBarVisible(GW_SB_VERT));
  EXPECT_EQ(holder.GetScrollMax(GW_SB_VERT), (content + 15) / 16 - 100 / 16);
  EXPECT_EQ(holder.GetScrollPage(GW_SB_VERT), 100 / 16);
  holder.PostNotify(&holder, GWSBN_POSCHANGED, 3, 0, 0, holder.GetScrollBarCtrl(GW_SB_VERT));
  Ui().PumpMessages();
  RECT page, client;
  frame->GetPage(0)->GetWindowRect(&page);
  holder.GetClientRect(&client);
  holder.ClientToScreenRect(&client);
  // Three rows of 16 pixels move the page up by 48. Its width is 16 less than the holder's client
  // area, which leaves room for the scroll bar.
  EXPECT_EQ(page.top, client.top - 48);
  EXPECT_EQ(page.right - page.left, client.right - client.left - 16);
  holder.SetWindowPos(0, 0, 400, content + 40, 0);
  EXPECT_FALSE(holder.IsScrollBarVisible(GW_SB_VERT)) << "all of it fits";
  // The position has to return to 0 along with the bar's disappearance, or the page would stay
  // shifted with no bar to bring it back.
  EXPECT_EQ(holder.GetScrollRow(), 0);
}

// Edits and sliders share an index: 0 master, 1 music, 2 effects. A change on either side must
// reach the setting, the other control and, where checked, the running sound.
TEST_F(OptionFrame, AVolumeTypedAboveAHundredIsTakenAsAHundredEverywhere) {
  auto* page = PageAt<CGWOptSoundWnd>(2);
  ASSERT_NE(page, nullptr);
  CGWEditCtrl& master = page->Edit(0);
  master.SetEditText(u"250");
  // Return and the loss of focus both take the text over; the second must leave the capped 100 as
  // it is.
  Notify(&master, GWEN_RETURN);
  Notify(&master, GWEN_KILLFOCUS);
  EXPECT_EQ(gameOptions.GetInt(kOptVolumeMaster), 100);
  EXPECT_EQ(page->Slider(0).GetValue(), 100);
  EXPECT_EQ(std::u16string(master.CGWTextEditBox::GetText()), u"100");
  EXPECT_EQ(context->m_pGameSound->GetMasterVolume(), 100);
  page->Edit(1).SetEditText(u"abc");
  Notify(&page->Edit(1), GWEN_KILLFOCUS);
  EXPECT_EQ(gameOptions.GetInt(kOptVolumeBgm), 0) << "no number reads as 0";
  page->Slider(2).SetValue(37);
  // The test posts the slider's notification itself after setting the value, with 37 in both
  // places.
  page->Slider(2).PostNotify(page, GWSLN_CHANGED, 37, 0, 0, &page->Slider(2));
  Ui().PumpMessages();
  EXPECT_EQ(gameOptions.GetInt(kOptVolumeSe), 37);
  EXPECT_EQ(std::u16string(page->Edit(2).CGWTextEditBox::GetText()), u"37");
  EXPECT_EQ(context->m_pGameSound->GetSeVolume(), 37);
}

// Check 2 is the voice switch, and 3 and 4 depend on it. They must be grey after a click and after
// a reload alike, and usable again once the reset has switched voices back on.
TEST_F(OptionFrame, TheVoiceSwitchGreysItsTwoSubBoxesAndTheSoundResetRestoresAllNine) {
  auto* page = PageAt<CGWOptSoundWnd>(2);
  Click(page->Check(2), 0);
  EXPECT_EQ(gameOptions.GetInt(kOptEnableVoice), 0);
  EXPECT_NE(page->Check(3).GetStyle() & GWS_DISABLED, 0u);
  EXPECT_NE(page->Check(4).GetStyle() & GWS_DISABLED, 0u);
  page->LoadSettings();
  EXPECT_NE(page->Check(3).GetStyle() & GWS_DISABLED, 0u) << "loading with voices off keeps them grey";
  gameOptions.SetInt(kOptVolumeVoice, 3);
  gameOptions.SetInt(kOptEnableBgm, 0);
  frame->SelectPage(CGWOptionFrame::kSound);
  frame->ResetCurrentPage();
  // A fresh store filled by the same registration supplies the expected values, so changed
  // defaults need no edit here.
  qvk::CNGameProperty defaults;
  RegisterGameOptions(defaults);
  for (int32_t id : {3, 4, 20, 22, 23, 5, 6, 7, 21}) EXPECT_EQ(gameOptions.GetInt(id), defaults.GetInt(id)) << id;
  // One voice setting drives two volumes of the sound system, so both are checked.
  EXPECT_EQ(context->m_pGameSound->GetVoice1Volume(), defaults.GetInt(kOptVolumeVoice));
  EXPECT_EQ(context->m_pGameSound->GetVoice2Volume(), defaults.GetInt(kOptVolumeVoice));
  EXPECT_EQ(page->Check(3).GetStyle() & GWS_DISABLED, 0u) << "voices on again after the reset";
}

// The two radio buttons write one option, 1 for on and 0 for off, and the UI's focus flag follows
// at once. The selector then decides which of the two key lists is visible.
TEST_F(OptionFrame, TheEnterChatSwitchAndTheListSelector) {
  auto* page = PageAt<CGWOptKeyConfigWnd>(3);
  ASSERT_NE(page, nullptr);
  page->LoadSettings();
  EXPECT_EQ(page->OffButton().GetCheck(), 1) << "EnterChatMode starts off";
  Notify(&page->OnButton(), GWRBN_CLICKED);
  EXPECT_EQ(PlayerOptions().GetInt(kEnterChatMode), 1);
  EXPECT_TRUE(Ui().m_bFocusNoQuery);
  EXPECT_EQ(page->OnButton().GetCheck(), 1);
  EXPECT_EQ(page->OffButton().GetCheck(), 0);
  Notify(&page->OffButton(), GWRBN_CLICKED);
  EXPECT_EQ(PlayerOptions().GetInt(kEnterChatMode), 0);
  EXPECT_FALSE(Ui().m_bFocusNoQuery);
  EXPECT_TRUE(Shown(page->List(0)));
  EXPECT_FALSE(Shown(page->List(1)));
  // The popup's selection is set before the notification, which carries the same index 1, so the
  // page sees one consistent choice.
  page->Selector().m_Popup.SetCurSel(1);
  page->Selector().PostNotify(page, GWCBN_PICKED, 1, 0, 0, &page->Selector());
  Ui().PumpMessages();
  EXPECT_FALSE(Shown(page->List(0)));
  EXPECT_TRUE(Shown(page->List(1)));
}

}  // namespace
