// The status windows in the UI manager's table: the play screen makes the
// status box and bar, the target frame, the system menu and the select frame;
// the box shows and the bar hides; each display's one-item context menu
// choice switches to the other; the end of play deletes them.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWPopupMenu.h"
#include "CGWSelectFrame.h"
#include "CGWStatusInfo_TypeBar.h"
#include "CGWStatusInfo_TypeBox.h"
#include "CGWUIManager.h"
#include "CGWWndPosData.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "PlayContextFixture.h"

#include <vector>

namespace {

class StatusWindowsManager : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
  }
  void TearDown() override {
    manager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  static bool Shown(const CGWBase* w) { return w != nullptr && (w->GetStyle() & GWS_VISIBLE) != 0; }

  CGWUIManager* manager = nullptr;
};

TEST_F(StatusWindowsManager, ThePlayScreenMakesTheStatusWindowsAndShowsTheBox) {
  for (uint32_t id : {kWndStatusBox, kWndStatusBar, kWndTarget, kWndSysMenu, kWndSelect}) {
    ASSERT_NE(manager->GetPlayWindow(id), nullptr) << id;
    EXPECT_EQ(manager->FindWindow(id), manager->GetPlayWindow(id)) << id;
  }
  EXPECT_TRUE(Shown(manager->GetStatusInfoTypeBox()));
  EXPECT_FALSE(Shown(manager->GetStatusInfoTypeBar()));
  EXPECT_FALSE(Shown(manager->GetSelectFrm()));
  EXPECT_EQ(manager->GetStatusInfoTypeBox()->LevelText().Text(), u"れべる")
      << "until the first level arrives";
  manager->ReleasePlayMain();
  EXPECT_EQ(manager->GetStatusInfoTypeBox(), nullptr);
  EXPECT_EQ(manager->GetSelectFrm(), nullptr);
}

TEST_F(StatusWindowsManager, TheContextMenuChoiceSwitchesTheDisplays) {
  CGWStatusInfo_TypeBox* box = manager->GetStatusInfoTypeBox();
  CGWStatusInfo_TypeBar* bar = manager->GetStatusInfoTypeBar();
  EXPECT_EQ(box->OnCommand(GWPMN_CHOSEN, CGWStatusInfo_TypeBox::kMenuBar, 0, 0, nullptr), GW_RESULT_HANDLED);
  EXPECT_EQ(manager->GetStatusInfoType(), 1u);
  EXPECT_FALSE(Shown(box));
  EXPECT_TRUE(Shown(bar));
  EXPECT_EQ(bar->OnCommand(GWPMN_CHOSEN, CGWStatusInfo_TypeBar::kMenuBox, 0, 0, nullptr), GW_RESULT_HANDLED);
  EXPECT_EQ(manager->GetStatusInfoType(), 0u);
  EXPECT_TRUE(Shown(box));
  EXPECT_FALSE(Shown(bar));
}

TEST_F(StatusWindowsManager, TheBoxSetsItsLevelTextKeepsItsSizeAndItsValuesInRange) {
  CGWStatusInfo_TypeBox* box = manager->GetStatusInfoTypeBox();
  box->SetLevel(12);
  EXPECT_EQ(box->LevelText().Text(), u"Lv.12");
  box->SetHp(0, 100);
  box->OnUpdate();
  const RECT w = box->WindowRect();
  EXPECT_EQ(w.right - w.left, 150);
  EXPECT_EQ(w.bottom - w.top, 128);
  box->SetHp(-5, 100);
  EXPECT_EQ(box->m_nHp, 0) << "a negative value is shown as 0";
  box->SetHp(130, 100);
  EXPECT_EQ(box->m_nHp, 100) << "a value above the maximum as the maximum";
}

}  // namespace

namespace {

TEST_F(StatusWindowsManager, TheHudFollowsTheFieldView) {
  ASSERT_NE(context->m_pMyCharaData, nullptr);
  CMyCharaDataCl& own = *context->m_pMyCharaData;
  own.m_nViewX = 30, own.m_nViewY = 20, own.m_nViewWidth = 640, own.m_nViewHeight = 480;
  manager->UpdateOwnCharaHud();
  const RECT target = manager->GetPlayWindow(kWndTarget)->WindowRect();
  EXPECT_EQ(target.left, 30 + 640 - 120);
  EXPECT_EQ(target.top, 20);
  EXPECT_EQ(target.right - target.left, 120);
  EXPECT_EQ(target.bottom - target.top, 56) << "the height it was made with";
  const RECT menu = manager->GetPlayWindow(kWndSysMenu)->WindowRect();
  EXPECT_EQ(menu.left, 30);
  EXPECT_EQ(menu.top, 20);
  EXPECT_EQ(menu.right - menu.left, 44) << "size unchanged";
  EXPECT_EQ(menu.bottom - menu.top, 364);
}

}  // namespace

namespace {

// A battle holds the target frame and the system menu at the field view's
// corners; afterwards each goes back where the player had put it.
TEST_F(StatusWindowsManager, HeldHudFramesGoBackWhereThePlayerPutThem) {
  CMyCharaDataCl& own = *context->m_pMyCharaData;
  own.m_nViewX = 30, own.m_nViewY = 20, own.m_nViewWidth = 640, own.m_nViewHeight = 480;
  CGWBase* target = manager->GetPlayWindow(kWndTarget);
  CGWBase* menu = manager->GetPlayWindow(kWndSysMenu);
  target->SetWindowPosScreen(200, 150, 164, 56, 0);
  menu->SetWindowPosScreen(90, 80, 44, 364, 0);
  manager->SetTargetFrameLocked(false);
  manager->SetSystemMenuLocked(false);
  EXPECT_NE(target->GetStyle() & 0x800000u, 0u);
  EXPECT_NE(menu->GetStyle() & 0x800000u, 0u);
  EXPECT_EQ(target->WindowRect().left, 30 + 640 - 120);
  EXPECT_EQ(target->WindowRect().top, 20);
  EXPECT_EQ(menu->WindowRect().left, 30);
  EXPECT_EQ(menu->WindowRect().top, 20);
  manager->SetTargetFrameLocked(true);
  manager->SetSystemMenuLocked(true);
  EXPECT_EQ(target->GetStyle() & 0x800000u, 0u);
  EXPECT_EQ(menu->GetStyle() & 0x800000u, 0u);
  EXPECT_EQ(target->WindowRect().left, 200);
  EXPECT_EQ(target->WindowRect().top, 150);
  EXPECT_EQ(target->WindowRect().right - target->WindowRect().left, 164);
  EXPECT_EQ(menu->WindowRect().left, 90);
  EXPECT_EQ(menu->WindowRect().top, 80);
  EXPECT_EQ(menu->WindowRect().bottom - menu->WindowRect().top, 364) << "the menu keeps its size";
}

}  // namespace

namespace {

// The field's play lets the held frames go back to their remembered places,
// also when it begins: once the saved places are applied, those are the
// remembered ones, not the places the frames were made at.
TEST_F(StatusWindowsManager, TheAppliedSavedPlacesAreWhereTheFramesGoBack) {
  CGWWndPosData* positions = manager->GetWndPosData();
  CGWBase* target = manager->GetPlayWindow(kWndTarget);
  CGWBase* menu = manager->GetPlayWindow(kWndSysMenu);
  target->SetWindowPosScreen(200, 150, 164, 56, 0);
  menu->SetWindowPosScreen(90, 80, 44, 364, 0);
  positions->Capture();
  const std::vector<uint8_t> saved = positions->MakeBytes(false);
  target->SetWindowPosScreen(470, 3, 164, 56, 0);
  menu->SetWindowPosScreen(0, 0, 44, 364, 0);
  ASSERT_TRUE(positions->ReadBytes(saved.data(), saved.size()));
  positions->Apply();
  manager->SetTargetFrameLocked(true);
  manager->SetSystemMenuLocked(true);
  EXPECT_EQ(target->WindowRect().left, 200);
  EXPECT_EQ(target->WindowRect().top, 150);
  EXPECT_EQ(menu->WindowRect().left, 90);
  EXPECT_EQ(menu->WindowRect().top, 80);
}

}  // namespace
