// The shortcut bar in the running field against the loopback game server:
// a technique dropped onto a slot of a page is set by the server and used by
// the slot's key; slots are moved across pages and thrown off the bar; the
// pages wrap both ways; and the server keeps the bar for the next session.
#include "../playin/PlayInFixture.h"

#include "CGWScutFrame.h"
#include "CGWUIManager.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CUIRequestCl.h"
#include "loopback/SampleTechniques.h"

#include <Net_LeBytes.h>
#include <layer/headless_input.h>

namespace {

using playintest::PlayInTest;

// This is handed to both drop calls as the place the drag came from, while the bar's window id is
// the place it ends.
constexpr uint32_t kDragFromTech = 9;
constexpr uint32_t kTechRow = 0x400;
constexpr uint32_t kBarSlot = 0x200;
// These are DirectInput scan codes, and slot keys follow on from F3: 0x3D is slot 0, so slot 4 is
// 0x3D + 4 = 0x41, which is F7.
constexpr BYTE kDikF3 = 0x3D, kDikF7 = 0x41, kDikCtrl = 0x1D, kDikPgUp = 0xC9, kDikPgDn = 0xD1;

// Drives the bar through three entrances: device keys, the drop calls of the UI manager, and
// notifications handed over as if the slot view had sent them. Expected message bodies are built
// with Words and Own and compared byte for byte with what the loopback server received.
class ShortcutBarTest : public PlayInTest {
 protected:
  // The server's technique records and answer flags are set before the field is entered, so they
  // are already in place when the session starts.
  void SetUp() override {
    PlayInTest::SetUp();
    servers.m_Game.m_OwnLists = loopback::SampleTechniqueRecords();
    servers.m_Game.m_Shortcuts.m_bAnswer = servers.m_Game.m_Relearn.m_bAnswer = true;
    ASSERT_NO_FATAL_FAILURE(EnterBar());
  }
  // Kept apart from SetUp because a test that closes the client has to enter again. The bar
  // pointer is looked up anew on that path, since the window of the closed session must not be
  // used any more.
  void EnterBar() {
    EnterField();
    bar = dynamic_cast<CGWScutFrame*>(Ui().GetPlayWindow(kWndScut));
    ASSERT_NE(bar, nullptr);
    bar->ShowWindow(1);
    PumpFrame();
  }
  CGWUIManager& Ui() { return *Context()->m_pUIManager; }
  const CScutDataCl& Bar() { return *Context()->m_pMyCharaData->m_pManagerSet->m_pShortcuts; }
  // GetItemRect answers in the view's own coordinates, while the drop calls are given a screen
  // point, so the rectangle is converted before its middle is taken.
  POINT SlotCentre(int slot) {
    RECT rc;
    bar->SlotView().GetItemRect(&rc, slot);
    bar->SlotView().ClientToScreenRect(&rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  // The keys go down together and come up together, so {Ctrl, PgDn} is seen as a chord. They stay
  // down over two frames, and one more frame runs after the release so that the next Press starts
  // with the keys up.
  void Press(std::initializer_list<BYTE> keys) {
    for (BYTE key : keys) layer::headless::DeviceKey(key, true);
    PumpFrame();
    PumpFrame();
    for (BYTE key : keys) layer::headless::DeviceKey(key, false);
    PumpFrame();
  }
  // The technique dropped onto the slot of the bar's current page, as the
  // technique window carries the drop out; waits for the server's answer.
  void DropTech(uint32_t tech, int slot) {
    // The drop takes three steps: find the window under the point, translate the point into an
    // action and a position, then send both. A mismatch in the first two stops the helper before
    // anything is sent, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    const POINT at = SlotCentre(slot);
    ASSERT_EQ(Ui().GetTechDropTarget(&at, kDragFromTech), int32_t(kWndScut));
    uint32_t action = 0;
    int32_t position = 0;
    ASSERT_TRUE(Ui().GetTechDropAction(tech, kDragFromTech, kWndScut, &at, &action, &position));
    ASSERT_EQ(action, kBarSlot);
    // The position packs the page into the high half and the slot into the low half: page 2, slot
    // 4 gives 2 << 16 | 4 = 0x20004.
    ASSERT_EQ(position, bar->GetPage() << 16 | slot);
    ASSERT_TRUE(Context()->m_pUIRequest->SendTechSet({tech, kTechRow, 0, action, position}));
    ASSERT_TRUE(Until([&] { return !Context()->m_pUIRequest->IsBusy(); }, 300));
  }
  // A view notification as the slot view sends it.
  int ViewSays(uint32_t code, uintptr_t a, uintptr_t b) { return bar->OnCommand(code, a, b, 0, &bar->SlotView()); }
  // Drops the bytes in front of the given offset, so a comparison covers only the part that the
  // test spells out.
  std::vector<uint8_t> Body(const loopback::t_ClientMessage& m, size_t from) const {
    return std::vector<uint8_t>(m.m_Bytes.begin() + long(from), m.m_Bytes.end());
  }
  // Writes 32-bit words with the low byte first, whatever the host's byte order: 0x20004 becomes
  // 04 00 02 00.
  static std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words)
      for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
    return out;
  }
  // Own floor and own id as the requests carry them.
  std::vector<uint8_t> Own() const {
    // The 64-bit id is split with its low half first, which yields the same eight bytes as one
    // little-endian 64-bit value. Together with the floor this makes 12 bytes.
    std::vector<uint8_t> out = Words({servers.m_Game.m_dwFloorId, uint32_t(playintest::kCharaId),
                                      uint32_t(playintest::kCharaId >> 32)});
    return out;
  }

  CGWScutFrame* bar = nullptr;
};

TEST_F(ShortcutBarTest, ATechniqueDroppedOnASlotIsSetByTheServerAndUsedByTheSlotKey) {
  bar->SetPage(2);
  ASSERT_NO_FATAL_FAILURE(DropTech(loopback::kSampleBattleTech1, 4));
  const auto set = GameMessages(87);
  ASSERT_EQ(set.size(), 1u);
  const std::vector<uint8_t>& bytes = set[0].m_Bytes;
  ASSERT_EQ(bytes.size(), 48u);
  // The message number stands at byte 1 and the total length at byte 3, both 16 bits wide, so the
  // second check must agree with the size asserted above.
  EXPECT_EQ(qvk::NGetLE16(&bytes[1]), 87u);
  EXPECT_EQ(qvk::NGetLE16(&bytes[3]), 48u);
  std::vector<uint8_t> want = Own();
  const std::vector<uint8_t> drop = Words({3001, 0x400, 0, 0x200, 0x20004});
  want.insert(want.end(), drop.begin(), drop.end());
  // The sizes add up to the whole message: 16 bytes in front, 12 from Own and five words of 4 make
  // 48.
  EXPECT_EQ(Body(set[0], 16), want) << "floor, id, technique, technique row 0, bar slot page 2 slot 4";

  const t_ScutEntry* entry = Bar().Find(2, 4);
  ASSERT_NE(entry, nullptr) << "the server's answer (103, record 82) fills the slot";
  EXPECT_EQ(entry->m_dwKind, uint32_t(t_ScutEntry::kTech));
  EXPECT_EQ(entry->m_dwTechId, loopback::kSampleBattleTech1);

  // The bar still shows page 2, so the key means slot 4 of that page and not slot 4 of page 0.
  Press({kDikF7});  // the fifth slot's key
  ASSERT_TRUE(Until([&] { return !GameMessages(95).empty(); }, 200));
  const auto used = GameMessages(95);
  ASSERT_EQ(used.size(), 1u);
  ASSERT_EQ(used[0].m_Bytes.size(), 60u);
  want = Own();
  const std::vector<uint8_t> use = Words({2, 4, 0, 0, 0});
  want.insert(want.end(), use.begin(), use.end());
  // The comparison starts at 28, so the 12 bytes from 16 to 27 are left out: 28 + 12 + 20 = 60.
  EXPECT_EQ(Body(used[0], 28), want) << "page 2, slot 4, value 0, no target";

  Press({kDikF3});  // the first slot of the page is empty
  // A message that is not expected cannot be waited for, so ten frames are run to give a wrong one
  // time to arrive.
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_EQ(GameMessages(95).size(), 1u) << "an empty slot sends nothing";
}

TEST_F(ShortcutBarTest, PagesWrapBothWaysByKeysAndWheel) {
  EXPECT_EQ(bar->GetPage(), 0);
  Press({kDikCtrl, kDikPgDn});
  EXPECT_EQ(bar->GetPage(), 9) << "the previous page of the first is the last";
  Press({kDikCtrl, kDikPgUp});
  EXPECT_EQ(bar->GetPage(), 0) << "the next page of the last is the first";
  bar->OnMouseWheel(0, 0, 0, -120);
  EXPECT_EQ(bar->GetPage(), 9);
  bar->OnMouseWheel(0, 0, 0, 119);
  EXPECT_EQ(bar->GetPage(), 9) << "less than a notch turns nothing";
  // From page 9 a delta of 240 ends on page 0 and not on page 1, so one wheel call turns a single
  // page even when it reports two notches.
  bar->OnMouseWheel(0, 0, 0, 240);
  EXPECT_EQ(bar->GetPage(), 0);
  bar->OnMouseWheel(0, 0, 0, 120);
  EXPECT_EQ(bar->GetPage(), 1) << "one notch turns to the next page";
  bar->OnMouseWheel(0, 0, 0, -119);
  EXPECT_EQ(bar->GetPage(), 1);
  bar->OnMouseWheel(0, 0, 0, -120);
  EXPECT_EQ(bar->GetPage(), 0);
  bar->SetPage(10);
  bar->SetPage(-1);
  EXPECT_EQ(bar->GetPage(), 0) << "pages outside 0..9 are ignored";
}

TEST_F(ShortcutBarTest, DraggedShortcutsMoveAcrossPagesAndLeaveTheBarWhenDroppedOutside) {
  ASSERT_NO_FATAL_FAILURE(DropTech(loopback::kSampleFieldTech, 1));
  EXPECT_EQ(ViewSays(GWIVN_DRAGQUERY, 3, 0), int(GW_RESULT_FAIL)) << "an empty slot starts no drag";
  EXPECT_NE(ViewSays(GWIVN_DRAGQUERY, 1, 0), int(GW_RESULT_FAIL));
  // The page changes between the start of the drag and its drop, so the bar has to remember the
  // source page: the message below must say page 0 although page 1 is on show.
  bar->NextPage();  // the page key during the drag
  EXPECT_EQ(ViewSays(GWIVN_DROPQUERY, 1, 1), 1) << "another page: the same slot index is a move";
  // The refusal stops the view from moving its own rows. The move goes to the server as message
  // 94, and the slots are checked only once the shortcut data has changed.
  EXPECT_EQ(ViewSays(GWIVN_MOVE, 1, 1), int(GW_RESULT_FAIL)) << "the view keeps its slots";
  ASSERT_TRUE(Until([&] { return Bar().Find(1, 1) != nullptr; }, 300));
  EXPECT_EQ(Bar().Find(0, 1), nullptr);
  const auto moved = GameMessages(94);
  ASSERT_EQ(moved.size(), 1u);
  ASSERT_EQ(moved[0].m_Bytes.size(), 44u);
  std::vector<uint8_t> want = Own();
  const std::vector<uint8_t> words = Words({0, 1, 1, 1});
  want.insert(want.end(), words.begin(), words.end());
  EXPECT_EQ(Body(moved[0], 16), want) << "from page 0 slot 1 to page 1 slot 1";

  // A second drag starts here, now from page 1, where the shortcut has just arrived.
  ASSERT_NE(ViewSays(GWIVN_DRAGQUERY, 1, 0), int(GW_RESULT_FAIL));
  EXPECT_EQ(ViewSays(GWIVN_DROP, 1, 0), 1) << "released outside the view";
  ASSERT_TRUE(Until([&] { return Bar().Find(1, 1) == nullptr; }, 300));
  const auto cleared = GameMessages(96);
  ASSERT_EQ(cleared.size(), 1u);
  ASSERT_EQ(cleared[0].m_Bytes.size(), 36u);
  want = Own();
  const std::vector<uint8_t> slot = Words({1, 1});
  want.insert(want.end(), slot.begin(), slot.end());
  EXPECT_EQ(Body(cleared[0], 16), want);
}

TEST_F(ShortcutBarTest, TheServerKeepsTheBarForTheNextSession) {
  bar->SetPage(3);
  ASSERT_NO_FATAL_FAILURE(DropTech(loopback::kSampleBattleTech2, 7));
  // Only the client ends here. The server object belongs to the fixture and lives on, so the
  // second entry meets the same server state. The old bar pointer is stale until EnterBar has
  // replaced it.
  ASSERT_EQ(CloseWithServers(), 0);
  ASSERT_NO_FATAL_FAILURE(EnterBar());
  const t_ScutEntry* entry = Bar().Find(3, 7);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_dwTechId, loopback::kSampleBattleTech2);
}

}  // namespace
