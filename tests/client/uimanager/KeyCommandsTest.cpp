// The play screen's key commands, on the game's window key map with its
// default keys over the headless input chain: the keys of the key-to-window
// table open and close their windows (two in one frame both), the close key
// closes only the front-most closable window, the hide key takes the whole
// UI away and brings it back, the status key toggles the status window, the
// reply key without a whisper partner says so in the chat; nothing runs
// before the play screen exists.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWChat.h"
#include "CGWChatWndManager.h"
#include "CGWWndPosData.h"
#include "CGWLayoutFrame.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "InputSteps.h"
#include "KeyMapperDefs.h"
#include "PlayContextFixture.h"
#include "ScratchFolder.h"

#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <layer/headless_input.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr BYTE kDikEsc = 0x01, kDikE = 0x12, kDikR = 0x13, kDikI = 0x17, kDikS = 0x1F, kDikF12 = 0x58;
constexpr BYTE kDikTab = 0x0F, kDikCtrl = 0x1D, kDikShift = 0x2A, kDikAlt = 0x38;
// GWS_VISIBLE is left out, so the frames start hidden and the first press of a window's key opens
// it.
constexpr uint32_t kFrame = GWS_OVERLAPPED | GWS_CAPTION | GWS_BORDER | GWS_CLOSEBOX;
// The style bit that lets the close key act on a window; window 31 is made without it and stays
// open.
constexpr uint32_t kClosable = 0x20000000;

class TestFrame : public CGWLayoutFrame {};

// Plain frames with the ids 2, 10 and 20 stand in for the game's windows. Simulated device keys
// pass through the input steps into the key mappers, and the manager reads the window key map from
// there in Update.
class KeyCommandsTest : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  // Supplies the text the reply test later expects to find in the chat history.
  KeyCommandsTest() : PlayContextFixture({{1002, u"返信する相手がいません。"}}) {}
  void SetUp() override {
    PlayContextFixture::SetUp();
    CreateKeyMappers(mappers, &steps.KeyMapMan());
    keys = mappers.GetKeyMapper(kKeyMapperWindow);
    ASSERT_NE(keys, nullptr);
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    // Key commands need the play screen, so it is set up for every test; the test of the blocked
    // state releases it again itself.
    ASSERT_TRUE(manager->InitPlayMain());
    // The x positions come out as 200, 600 and 1100, so the 120 wide frames are created clear of
    // each other.
    for (uint32_t id : {2u, 10u, 20u}) frames[id] = MakeFrame(id, 100 + 50 * static_cast<int>(id), kClosable);
  }
  void TearDown() override {
    // The fixture owns the frames, so it destroys their windows before the UI system they were
    // created on is terminated.
    for (auto& frame : frames) frame.second->DestroyWindow();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  // The caller owns the frame. One that is not put into frames, like window 31, must be destroyed
  // by its test before TearDown ends the UI.
  std::unique_ptr<TestFrame> MakeFrame(uint32_t id, int x, uint32_t extraStyle) {
    auto frame = std::make_unique<TestFrame>();
    EXPECT_TRUE(
        frame->Create(&Ui(), u"frame", x, 100, 120, 80, kFrame | extraStyle, 0, nullptr, nullptr, id, 0, 0));
    return frame;
  }
  // One frame with the keys held down, then one with them released.
  uint32_t Press(std::initializer_list<BYTE> held) {
    for (BYTE key : held) layer::headless::DeviceKey(key, true);
    Step();
    // The manager runs only in the held frame. The step after the release updates the mappers
    // alone, so a second Press of the same keys starts from keys that are up.
    const uint32_t result = manager->Update(keys, false, false, 0);
    for (BYTE key : held) layer::headless::DeviceKey(key, false);
    Step();
    return result;
  }
  // The input chain goes first so that the mappers work on this frame's key state.
  void Step() {
    steps.Step();
    mappers.UpdateAll(0);
  }
  // Takes only the ids 2, 10 and 20: for another id the map would insert an empty pointer, which
  // is then dereferenced.
  bool Shown(uint32_t id) { return (frames[id]->GetStyle() & GWS_VISIBLE) != 0; }

  InputSteps steps;
  // Must stay declared after steps, because its initialiser already uses the key map manager of
  // steps.
  qvk::CNKeyMapperManager mappers{&steps.KeyMapMan()};
  qvk::CNKeyMapper* keys = nullptr;
  CGWUIManager* manager = nullptr;
  std::map<uint32_t, std::unique_ptr<TestFrame>> frames;
};

TEST_F(KeyCommandsTest, TableKeysOpenAndCloseTheirWindowsTwoInOneFrame) {
  Press({kDikAlt, kDikI});
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Shown(10));
  // Window 2 is still open from the first press, so the same key now closes it while the E key
  // opens window 10.
  Press({kDikAlt, kDikI, kDikE});
  EXPECT_FALSE(Shown(2)) << "a shown window is closed";
  EXPECT_TRUE(Shown(10)) << "both keys of one frame act";
}

TEST_F(KeyCommandsTest, TheCloseKeyClosesOnlyTheFrontMostClosableWindow) {
  auto plain = MakeFrame(31, 600, 0);
  frames[2]->ShowWindow(GW_SW_NORMAL);
  frames[10]->ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
  // Activated last, the plain window is in front of window 10, which is in front of window 2. The
  // key has to pass over the plain one, close 10 and stop there.
  plain->ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
  Press({kDikShift, kDikEsc});
  EXPECT_TRUE((plain->GetStyle() & GWS_VISIBLE) != 0) << "not closable by the key";
  EXPECT_FALSE(Shown(10));
  EXPECT_TRUE(Shown(2));
  plain->DestroyWindow();
}

TEST_F(KeyCommandsTest, TheHideKeyTakesTheWholeUIAwayAndBack) {
  Press({kDikShift, kDikF12});
  EXPECT_FALSE(Ui().m_bUIShown);
  Press({kDikShift, kDikF12});
  EXPECT_TRUE(Ui().m_bUIShown);
}

TEST_F(KeyCommandsTest, TheStatusKeyTogglesTheStatusWindow) {
  Press({kDikAlt, kDikS});
  EXPECT_TRUE(Shown(20));
  Press({kDikAlt, kDikS});
  EXPECT_FALSE(Shown(20));
}

TEST_F(KeyCommandsTest, ReplyWithoutAPartnerSaysSoInTheChat) {
  Press({kDikCtrl, kDikR});
  ASSERT_NE(manager->GetChatManager(), nullptr);
  const auto& history = manager->GetChatManager()->GetHistory();
  // Fatal, since back() on an empty history is undefined.
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back().strText, u"返信する相手がいません。");
  EXPECT_EQ(history.back().dwChatType, 14u);
}

TEST_F(KeyCommandsTest, TheChatModeKeyTurnsOnlyTheChatWindowHoldingTheFocus) {
  auto* self = new CActorCl;
  self->m_qwUid = 0x100;
  self->m_byOwn = 1;
  ASSERT_TRUE(context->m_pActorManager->Add(self));
  CGWChat* chat = manager->GetChatManager()->GetWindow(1);
  ASSERT_NE(chat, nullptr);
  chat->SetMode(CGWChat::kModeSay);
  Press({kDikCtrl, kDikTab});
  EXPECT_EQ(chat->GetMode(), CGWChat::kModeSay) << "no chat window has the focus";
  // The same keys left the mode alone a moment ago; the activation is what makes them count for
  // this window.
  Ui().ActivateWindow(chat);
  Press({kDikCtrl, kDikTab});
  EXPECT_EQ(chat->GetMode(), CGWChat::kModeShout) << "after say comes shout";
  Press({kDikCtrl, kDikTab});
  EXPECT_EQ(chat->GetMode(), CGWChat::kModeWhisper) << "round to the list's start; no party";
}

TEST_F(KeyCommandsTest, TextForAHiddenChatWindowReopensItAtItsFirstPlace) {
  CGWChat* chat = manager->GetChatManager()->GetWindow(1);
  ASSERT_NE(chat, nullptr);
  // Moved and resized before hiding, so the rectangle checked below cannot be the one it was
  // hidden with. The expected place spans 416 to 800 across and 400 to 500 down.
  chat->SetWindowPos(20, 30, 200, 150, 0);
  chat->ShowWindow(GW_SW_HIDE);
  manager->AddChatMessage(u"/", 2, CGWChat::kModeCommands, false);
  EXPECT_NE(chat->GetStyle() & GWS_VISIBLE, 0u);
  const RECT rc = chat->WindowRect();
  EXPECT_EQ(rc.left, 416);
  EXPECT_EQ(rc.top, 400);
  EXPECT_EQ(rc.right - rc.left, 384);
  EXPECT_EQ(rc.bottom - rc.top, 100);
  EXPECT_EQ(Ui().GetActiveWindow(), chat);
}

TEST_F(KeyCommandsTest, ABattleDocksTheChatWindowsAndTheFieldPutsThemBack) {
  CGWChat* chat = manager->GetChatManager()->GetWindow(1);
  ASSERT_NE(chat, nullptr);
  chat->SetWindowPos(50, 60, 300, 140, 0);
  // True stands for the field and false for a battle. This first call finds no remembered place,
  // so the window stays at 50.
  manager->SetChatWindowsLocked(true);
  EXPECT_EQ(chat->WindowRect().left, 50) << "the first field start has nothing to put back";
  // Docking has to remember the place 50, 60, because the next call with true puts the window back
  // there.
  manager->SetChatWindowsLocked(false);
  EXPECT_NE(chat->WindowRect().left, 50) << "docked";
  // The HUD's refresh keeps it docked.
  const LONG docked = chat->WindowRect().left;
  manager->UpdateOwnCharaHud();
  EXPECT_EQ(chat->WindowRect().left, docked);
  manager->SetChatWindowsLocked(true);
  EXPECT_EQ(chat->WindowRect().left, 50);
  EXPECT_EQ(chat->WindowRect().top, 60);
  EXPECT_NE(chat->GetStyle() & GWS_VISIBLE, 0u);
}

TEST_F(KeyCommandsTest, AMovedChatWindowStandsWhereItWasMovedAfterARestart) {
  ScratchFolder folder;
  const std::string path = (folder.Path() / "wndpos" / "window.psl").string();
  CGWChat* chat = manager->GetChatManager()->GetWindow(1);
  ASSERT_NE(chat, nullptr);
  chat->SetWindowPos(120, 210, 300, 140, 0);
  CGWWndPosData* positions = manager->GetWndPosData();
  positions->SetPath(path);
  // Capture takes the windows' current places into the records, and Save then writes those
  // records; without it the move to 120, 210 would not reach the file.
  positions->Capture();
  ASSERT_TRUE(positions->Save());
  manager->ReleasePlayMain();
  ASSERT_TRUE(manager->InitPlayMain());
  // The positions and the chat window are fetched anew after the play screen was released and set
  // up again; the earlier pointers belong to the old one.
  positions = manager->GetWndPosData();
  positions->SetPath(path);
  // Load only reads the records; the window moves when Apply runs.
  positions->Load();
  positions->Apply();
  chat = manager->GetChatManager()->GetWindow(1);
  const RECT rc = chat->WindowRect();
  EXPECT_EQ(rc.left, 120);
  EXPECT_EQ(rc.top, 210);
  EXPECT_EQ(rc.right - rc.left, 300);
  EXPECT_EQ(rc.bottom - rc.top, 140);
  // The reset puts it back where the play screen first made it.
  manager->ResetWindowPositions();
  EXPECT_NE(chat->WindowRect().left, 120);
}

TEST_F(KeyCommandsTest, NothingRunsWithoutThePlayScreenOrWhileCommandsAreBlocked) {
  manager->ReleasePlayMain();
  Press({kDikAlt, kDikI});
  EXPECT_FALSE(Shown(2));
  ASSERT_TRUE(manager->InitPlayMain());
  // The keys are driven by hand because Press passes false for the argument that blocks commands.
  for (BYTE key : {kDikAlt, kDikI}) layer::headless::DeviceKey(key, true);
  Step();
  manager->Update(keys, false, true, 0);
  EXPECT_FALSE(Shown(2));
  // Released by hand as well, so that the keys do not stay down in the headless device.
  for (BYTE key : {kDikAlt, kDikI}) layer::headless::DeviceKey(key, false);
}

TEST_F(KeyCommandsTest, WithoutAUISystemTheFrameFails) {
  // Init was never called on this manager, so it has no UI system to work on.
  CGWUIManager unbound;
  EXPECT_EQ(unbound.Update(keys, false, false, 0), CGWUIManager::kUpdateFailed);
}

}  // namespace
