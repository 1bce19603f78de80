// The technique window in the running field with the sample techniques: the
// tabs list each technique under all and under its deck cost, never the
// battle commands; a row dragged onto a shortcut-bar slot asks the server to
// set it there (87) and the bar shows it; a double click uses it (102); the
// waste bin asks first and only its first button forgets (88); a right click
// on a row opens its menu, whose first command shows the skill information.
#include "../playin/PlayInFixture.h"

#include "CGWMenuItem.h"
#include "CGWMenuItemList.h"
#include "CGWModelessMsgBox.h"
#include "CGWPopupMenu.h"
#include "CGWSkillInfo.h"
#include "CGWUISystem.h"
#include "HostClick.h"
#include "CGWScutFrame.h"
#include "CGWTechFrame.h"
#include "CGWUIManager.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CUIRequestCl.h"
#include "loopback/SampleTechniques.h"

#include <Net_LeBytes.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using playintest::PlayInTest;

// Works with the technique window and the shortcut bar side by side. Real pointer input is used
// where the click itself matters, and view notifications are passed straight to OnCommand
// elsewhere. The effects are read from the messages the loopback server received and from the
// client's own data.
class TechWindowTest : public PlayInTest {
 protected:
  void SetUp() override {
    PlayInTest::SetUp();
    servers.m_Game.m_OwnLists = loopback::SampleTechniqueRecords();
    servers.m_Game.m_Shortcuts.m_bAnswer = servers.m_Game.m_Relearn.m_bAnswer = true;
    ASSERT_NO_FATAL_FAILURE(EnterField());
    tech = dynamic_cast<CGWTechFrame*>(Ui().GetPlayWindow(kWndTech));
    bar = dynamic_cast<CGWScutFrame*>(Ui().GetPlayWindow(kWndScut));
    ASSERT_NE(tech, nullptr);
    ASSERT_NE(bar, nullptr);
    bar->ShowWindow(1);
    tech->ShowWindow(1);
    tech->SetWindowPos(400, 100, 0, 0, GW_SWP_NOSIZE);  // clear of the bar
    PumpFrame();
  }
  CGWUIManager& Ui() { return *Context()->m_pUIManager; }
  // A view is padded with empty rows whose id is 0. They are skipped here, so the result holds
  // just the techniques in row order.
  std::vector<uint32_t> Listed(int view) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < tech->View(view).GetItemCount(); ++i)
      if (uint32_t id = tech->View(view).GetItem(i)->m_dwId0) ids.push_back(id);
    return ids;
  }
  int RowOf(int view, uint32_t id) { return tech->View(view).FindItemByData(id, 0, -1); }
  // The row's drag released at the screen point, as the view reports it.
  void ReleaseAt(int row, POINT at) {
    // The notification names only the row and carries no point, so the pointer must already be at
    // the release position when it is sent. The row is selected as well, because forgetting acts
    // on the selected technique.
    PointAt(at.x, at.y);
    tech->View(0).SelectItem(row);
    tech->OnCommand(GWSVN_DRAGEND, uintptr_t(row), 0, 0, &tech->View(0));
  }
  POINT SlotCentre(int slot) {
    RECT rc;
    bar->SlotView().GetItemRect(&rc, slot);
    bar->SlotView().ClientToScreenRect(&rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }

  // CellOf answers in the view's coordinates, but clicks and pointer moves need screen points,
  // hence the conversion.
  POINT RowCentre(int row) {
    RECT rc = tech->View(0).CellOf(row);
    tech->View(0).ClientToScreenRect(&rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }

  CGWTechFrame* tech = nullptr;
  CGWScutFrame* bar = nullptr;
};

TEST_F(TechWindowTest, ARightClickOnARowOpensItsMenuWhoseFirstCommandShowsTheSkillInformation) {
  const int row = RowOf(0, loopback::kSampleFieldTech);
  ASSERT_GE(row, 0);
  const POINT at = RowCentre(row);
  // Button 1 is the right button. The callback lets HostClick run frames of the client while it
  // carries out the click.
  zorvtest::HostClick(window_, at, 1, [this] { PumpFrame(); });
  CGWUISystem& ui = *Context()->m_pUISystem;
  ASSERT_TRUE(Until([&] { return ui.GetPopupMenu() != nullptr && (ui.GetPopupMenu()->GetStyle() & GWS_VISIBLE) != 0; }, 20))
      << "the row's menu";
  // It opens at the click.
  const RECT& menu = ui.GetPopupMenu()->WindowRect();
  // The menu may be shifted by up to 40 pixels either way, so the test holds without tying it to
  // the exact corner.
  EXPECT_LE(std::abs(menu.left - at.x), 40) << menu.left << " for a click at " << at.x;
  EXPECT_LE(std::abs(menu.top - at.y), 40) << menu.top << " for a click at " << at.y;
  // Its first command (1), as the menu reports a choice: the right click
  // selected the row, whose technique the skill information shows.
  ui.ClosePopupMenu();
  tech->OnCommand(6, 1, 0, 0, nullptr);
  CGWSkillInfo* info = Ui().GetSkillInfoFrm();
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->GetStyle() & GWS_VISIBLE, 0u);
  EXPECT_EQ(info->GetTechId(), loopback::kSampleFieldTech);
}

// As a user chooses: the pointer goes from the right click, in a move a
// frame, off the row onto the menu's last command, then back to the first,
// which is clicked. The menu stays open all the way.
TEST_F(TechWindowTest, TheRowsMenuStaysOpenWhileThePointerLeavesTheRowForACommand) {
  const int row = RowOf(0, loopback::kSampleFieldTech);
  ASSERT_GE(row, 0);
  const POINT at = RowCentre(row);
  zorvtest::HostClick(window_, at, 1, [this] { PumpFrame(); });
  CGWUISystem& ui = *Context()->m_pUISystem;
  const auto shown = [&] { return ui.GetPopupMenu() != nullptr && (ui.GetPopupMenu()->GetStyle() & GWS_VISIBLE) != 0; };
  ASSERT_TRUE(Until(shown, 20)) << "the row's menu";
  // The item pointers belong to the open menu and are valid only while it exists, so they are not
  // used after the click that closes it.
  const std::vector<CGWMenuItem*> items = ui.GetPopupMenu()->GetItemList()->Items();
  ASSERT_EQ(items.size(), 3u);
  const auto middle = [](const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; };
  RECT cell = tech->View(0).CellOf(row);
  tech->View(0).ClientToScreenRect(&cell);
  // The item rectangles are used as screen points without conversion, unlike the row's cell above.
  const POINT last = middle(items[2]->m_rc), first = middle(items[0]->m_rc);
  // Without this the pointer might never leave the row, and the test would pass without trying the
  // case it is meant for.
  ASSERT_GE(last.y, cell.bottom) << "the last command stands below the row";
  for (const auto& [from, to] : {std::pair{at, last}, std::pair{last, first}}) {
    for (int step = 1; step <= 8; ++step) {
      // Multiplying before dividing keeps the rounding from adding up, and step 8 lands exactly on
      // the target. A distance of 20 is covered at 2, 5, 7, 10, 12, 15, 17 and 20.
      PointAt(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
      ASSERT_TRUE(shown()) << "the menu vanished at step " << step << " towards " << to.x << "," << to.y;
    }
  }
  EXPECT_TRUE(items[0]->IsHighlighted());
  zorvtest::HostClick(window_, first, 0, [this] { PumpFrame(); });
  CGWSkillInfo* info = Ui().GetSkillInfoFrm();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return (info->GetStyle() & GWS_VISIBLE) != 0; }, 20)) << "the first command's window";
  EXPECT_EQ(info->GetTechId(), loopback::kSampleFieldTech);
  // Choosing a command closes the menu, so the same check that had to hold during the moves must
  // now fail.
  EXPECT_FALSE(shown());
}

TEST_F(TechWindowTest, TabsListEachTechniqueUnderAllAndItsCostButNoBattleCommand) {
  using loopback::kSampleBattleTech1, loopback::kSampleBattleTech2, loopback::kSampleFieldTech;
  EXPECT_EQ(Listed(0), (std::vector<uint32_t>{kSampleFieldTech, kSampleBattleTech1, kSampleBattleTech2}));
  // View 0 is the tab for all techniques, and a higher view number is the deck cost it lists: two
  // techniques cost 1, one costs 2 and none costs 3.
  EXPECT_EQ(Listed(1), (std::vector<uint32_t>{kSampleFieldTech, kSampleBattleTech1}));
  EXPECT_EQ(Listed(2), (std::vector<uint32_t>{kSampleBattleTech2}));
  EXPECT_TRUE(Listed(3).empty());
  for (int view = 0; view < CGWTechFrame::kViews; ++view)
    EXPECT_EQ(tech->View(view).GetItemCount(), CGWTechFrame::kRows) << "empty rows fill every view";
  EXPECT_EQ(tech->View(0).InsertItem(-1, 1, 0, u"tech", 0, 4242, 0, 1, 0), -1) << "a full view takes no row";
  EXPECT_EQ(tech->View(0).GetItem(RowOf(0, kSampleFieldTech))->m_Line1, u"いやしの風");
  EXPECT_EQ(tech->View(0).GetItem(RowOf(0, kSampleFieldTech))->m_Line2, u"仲間のHPを回復");
}

TEST_F(TechWindowTest, ARowDraggedOntoABarSlotIsSetThereByTheServer) {
  bar->SetPage(1);
  const int row = RowOf(0, loopback::kSampleFieldTech);
  ReleaseAt(row, SlotCentre(6));
  // Both conditions are needed. Before the request goes out the client is not busy either, so
  // IsBusy alone could end the wait at once. The message alone would end it before the answer has
  // filled the slot.
  ASSERT_TRUE(Until([&] { return !GameMessages(87).empty() && !Context()->m_pUIRequest->IsBusy(); }, 300));
  const std::vector<uint8_t> bytes = GameMessages(87).front().m_Bytes;
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(qvk::NGetLE32(&bytes[28]), loopback::kSampleFieldTech);
  EXPECT_EQ(qvk::NGetLE32(&bytes[32]), 0x400u) << "from a technique row";
  EXPECT_EQ(qvk::NGetLE32(&bytes[36]), uint32_t(row));
  EXPECT_EQ(qvk::NGetLE32(&bytes[40]), 0x200u) << "onto a shortcut-bar slot";
  // Page and slot are packed as 1 << 16 | 6 = 0x10006.
  EXPECT_EQ(qvk::NGetLE32(&bytes[44]), 0x10006u) << "page 1, slot 6";
  const t_ScutEntry* entry = Context()->m_pMyCharaData->m_pManagerSet->m_pShortcuts->Find(1, 6);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_dwTechId, loopback::kSampleFieldTech);
}

TEST_F(TechWindowTest, ReleasedOverItsOwnListNothingIsSent) {
  RECT own;
  tech->View(0).GetWindowRect(&own);
  // The point lies 100 pixels right of and 10 below the list's corner, so the drag ends over the
  // list it came from. That must neither set a shortcut (87) nor forget a technique (88).
  ReleaseAt(RowOf(0, loopback::kSampleBattleTech1), POINT{own.left + 100, own.top + 10});
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(87).empty());
  EXPECT_TRUE(GameMessages(88).empty());
}

TEST_F(TechWindowTest, ADoubleClickUsesTheRowsTechnique) {
  const RECT cell = tech->View(0).CellOf(RowOf(0, loopback::kSampleBattleTech2));
  // The point stays in the view's coordinates, unlike the screen points of ReleaseAt. It is the
  // only argument of the notification that depends on the row, so it decides which technique is
  // used.
  const POINT at{cell.left + 50, cell.top + 5};
  tech->OnCommand(GWSVN_DBLCLK, 1, 0, reinterpret_cast<uintptr_t>(&at), &tech->View(0));
  ASSERT_TRUE(Until([&] { return !GameMessages(102).empty(); }, 200));
  const std::vector<uint8_t> bytes = GameMessages(102).front().m_Bytes;
  ASSERT_EQ(bytes.size(), 52u);
  EXPECT_EQ(qvk::NGetLE32(&bytes[40]), loopback::kSampleBattleTech2);
}

TEST_F(TechWindowTest, TheWasteBinAsksAndOnlyTheFirstButtonForgets) {
  RECT client;
  tech->GetClientRect(&client);
  tech->ClientToScreenRect(&client);
  const POINT bin{client.right - 32, client.top + 254};
  // The bin's place is written as fixed offsets from the client area's right and top edges. This
  // check fails first if the layout moves, before the drop is blamed.
  ASSERT_TRUE(tech->IsInTrash(bin.x, bin.y));
  const int row = RowOf(0, loopback::kSampleBattleTech1);
  uint32_t action = 0;
  ASSERT_EQ(Ui().GetTechDropTarget(&bin, kWndTech), int32_t(kWndTech));
  // The position argument may be null here, since dropping into the bin needs no slot.
  ASSERT_TRUE(Ui().GetTechDropAction(loopback::kSampleBattleTech1, kWndTech, kWndTech, &bin, &action, nullptr));
  ASSERT_EQ(action, CGWUIManager::kDropTechTrash);
  ReleaseAt(row, bin);
  PumpFrame();
  ASSERT_NE(tech->FindChildByCtrlID(CGWTechFrame::kForgetBoxId), nullptr) << "the question opens";
  // The box's answer is command 85 with the box's id and the number of the button. The second
  // button is tried first, so that a message sent by it cannot be mistaken for the one the first
  // button causes.
  tech->OnCommand(85, CGWTechFrame::kForgetBoxId, 2, 0, nullptr);
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(88).empty()) << "the second button keeps the technique";
  tech->OnCommand(85, CGWTechFrame::kForgetBoxId, 1, 0, nullptr);
  ASSERT_TRUE(Until([&] { return !GameMessages(88).empty(); }, 200));
  const std::vector<uint8_t> bytes = GameMessages(88).front().m_Bytes;
  ASSERT_EQ(bytes.size(), 32u);
  // The technique follows 16 bytes in front and the 12 bytes of floor and id, and it is the last
  // word: 28 + 4 = 32.
  EXPECT_EQ(qvk::NGetLE32(&bytes[28]), loopback::kSampleBattleTech1) << "the selected row's technique";
}

}  // namespace
