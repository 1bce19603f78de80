// The main window's own handling: the debug commands toggle the overlays'
// flags, the commands the client does not use are swallowed, closing is
// ignored in a battle, device changes reach the device-change router, and the
// first click after the start-up acquires the input again once; closing lets
// the field's image banks go while the game context still stands.
#include "CAppWndCl.h"
#include "CFieldBankList.h"
#include "CGameContextCl.h"
#include "CImageBankHandle.h"
#include "CMyCharaDataCl.h"
#include "FieldEffectFiles.h"
#include "ShellFixture.h"

#include <Gam_CNBaseGame.h>
#include <win32/dbt.h>

namespace {

using shelltest::ShellTest;

class MainWindow : public ShellTest {};

TEST_F(MainWindow, DebugCommandsToggleTheOverlayFlags) {
  Start();
  const struct {
    UINT command;
    bool (*flag)();
  } kToggles[] = {{CAppWndCl::IDM_FPS_DISPLAY, qvk::NIsDebugSwitchA},
                  {CAppWndCl::IDM_NET_DISPLAY, qvk::NIsDebugSwitchB}};
  for (const auto& toggle : kToggles) {
    const bool before = toggle.flag();
    EXPECT_EQ(SendMessageA(window_, WM_COMMAND, toggle.command, 0), 0);
    EXPECT_NE(toggle.flag(), before) << toggle.command;
    SendMessageA(window_, WM_COMMAND, toggle.command, 0);
    EXPECT_EQ(toggle.flag(), before) << toggle.command;
  }
  // Alt+F4, the end command and the others: no box, the window stays.
  for (const UINT command : {506u, 40501u, 40502u, 40513u, 40518u, 40526u, 40530u}) {
    EXPECT_EQ(SendMessageA(window_, WM_COMMAND, command, 0), 0) << command;
    EXPECT_TRUE(IsWindow(window_)) << command;
  }
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  EXPECT_EQ(Close(), 0);
}

// The device-change router made with the window takes its messages.
TEST_F(MainWindow, DeviceChangesReachTheRouter) {
  Start();
  DEV_BROADCAST_HDR device{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_DEVICEINTERFACE, 0};
  EXPECT_EQ(SendMessageA(window_, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&device)),
            TRUE);
  EXPECT_EQ(SendMessageA(window_, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0), TRUE);
  EXPECT_EQ(Close(), 0);
}

TEST_F(MainWindow, ClosingInABattleIsIgnored) {
  Start();
  Frame();
  qvk::CNTaskSys* tasks = Context()->m_pTaskSys;
  const auto none = [](qvk::CNTaskSys*) {};
  ASSERT_TRUE(tasks->RequestMode(10, none, none, nullptr, false));
  Frame();
  ASSERT_EQ(Mode(), 10u);
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  EXPECT_EQ(Close(), 0);
}

TEST_F(MainWindow, ClosingLetsTheFieldBanksGo) {
  Start();
  zorvtest::WriteBalloonFrameFiles(*folder_, "data");
  Frame();
  CGameContextCl* context = Context();
  ASSERT_TRUE(context->InitPlay());
  CMyCharaDataCl* own = context->m_pMyCharaData;
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->m_pFieldBanks != nullptr || own->CreateFieldObjects());
  CImageBankHandle bank(nullptr);
  bank.AddRef();
  own->m_pFieldBanks->Touch(&bank);
  ASSERT_EQ(bank.GetUseCount(), 2);
  app_->m_bConfirmClose = 0;
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(bank.GetUseCount(), 1);
  EXPECT_EQ(Run(), 0);
}

TEST_F(MainWindow, TheFirstClickAfterTheStartUpAcquiresTheInputOnce) {
  Start();
  Frame();
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(app_->m_bReacquireInput, 1);  // the start-up is not done
  ASSERT_TRUE(FramesUntilMode(2, 200));
  SetForegroundWindow(window_);
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(app_->m_bReacquireInput, 0);
  EXPECT_EQ(Close(), 0);
}

}  // namespace
