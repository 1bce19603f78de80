// The play screen's item and technique windows on a real display
// (XvfbPlay.h), used as a user uses them: the inventory (Alt+I) with the
// equipment, the sword dragged onto the equipment (84 on the wire) shows in
// the figure's hand there and in the field; a right click on an item shows
// its information; a potion double-clicked is used (85) and the HP gauge
// rises. The technique window (Alt+T): a technique dragged onto the shortcut
// bar (87) shows there; its menu's first command opens the skill
// information. Each is kept as artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "SampleFrameSkin.h"
#include "SampleItemLooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// Where the UI manager creates the windows. The technique window makes
// itself 365 wide; created at 143, 294, 344 high, it is kept on the screen
// (its bottom at the screen's).
constexpr Box kInventory = kInventoryPlace;
constexpr Box kItemInfo = XvfbPlay::Place(0, 389, 320, 190);
constexpr Box kTechnique = XvfbPlay::Place(143, 600 - 344, 365, 344);
constexpr Box kSkillInfo = XvfbPlay::Place(48, 340, 308, 190);
// The shortcut bar at the lower left, without a frame: its eight 32-pixel
// slots from (11, 7).
constexpr Box kShortcuts = XvfbPlay::Place(0, 554, 312, 46);
constexpr Box kFirstShortcut = XvfbPlay::Place(11, 561, 32, 32);

// The inventory's client area: the equipment at its top right (from x 140),
// the item pages under the tabs (the tab control at 80, 248, its tabs 24 high).
constexpr Box kInventoryClient = XvfbPlay::ClientOf(kInventory);
constexpr Box kEquipment{kInventoryClient.left + 140, kInventoryClient.top, kInventoryClient.right,
                         kInventoryClient.top + 248};

// The technique window's lists: under the tabs (the tab control at 0, 45),
// rows 165 x 34 in two columns, each with its technique's icon at its left
// (a drag starts only there).
constexpr Box kTechClient = XvfbPlay::ClientOf(kTechnique);
constexpr int kFirstTechX = kTechClient.left + 18, kFirstTechY = kTechClient.top + 45 + 24 + 17;

// The status box's HP gauge: the lowest row of its fill (clear of the
// value's digits) from the client's left; 120 pixels in, it is empty at 80 of
// 120 HP.
constexpr Box kHpGauge{50, 48, 190, 49};
constexpr int kEmptyAtX = 170;
// The sample sword's blade.
constexpr uint32_t kBlade = zorvtest::kSampleSwordBlade & 0xFFFFFF;
// The sword's icon's gold guard.
constexpr uint32_t kIconGuard = icons::kSword.colours[1].rgb;
// The item pages' first tab (64 x 24 at the tab control's left); its face
// covers the window's partition line (the wood edge, 4 to 12 below the tab's top).
constexpr Box kFirstTab{kInventoryClient.left + 80, kInventoryClient.top + 248, kInventoryClient.left + 144,
                        kInventoryClient.top + 272};

using Frame = XvfbPlay::Frame;
using Evidence = XvfbPlay::Evidence;

int Blade(const Frame& frame, const Box& box) { return XvfbPlay::CountNear(frame, box, kBlade, 8); }

}  // namespace

namespace e2e {

void XvfbPlay::PlayItems() {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  // The gauge's filled pixels: those unlike its empty part as first drawn.
  const uint32_t empty = m_Last[size_t(kHpGauge.top) * kWidth + kEmptyAtX];
  const auto hpFilled = [empty](const Frame& frame) {
    return Count(frame, kHpGauge, [empty](uint32_t c) { return !Near(c, empty, 6); });
  };
  const int hpBefore = hpFilled(m_Last);
  // The own figure stands in the middle of the view, its sword hand beside its body.
  const Box own{kOwnX - 40, kOwnY - 70, kOwnX + 40, kOwnY + 4};
  ASSERT_EQ(0, Blade(m_Last, own)) << "no sword in the hand before it is worn";

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The inventory: its items, the equipment with the own figure in the
    // plain dress, the first tab's face over the partition line.
    const Evidence looks = [](const Frame& frame) {
      return CountNear(frame, kFirstTab, zorvtest::kTabCurrent & 0xFFFFFF, 16) >= 400 &&
             CountNear(frame, kFirstTab, zorvtest::kFrameEdgeWood & 0xFFFFFF, 8) < 20;
    };
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+i", "the inventory", FramedWith(kInventory, looks)));
    const Point sword = InBag(icons::kSword);
    ASSERT_GE(sword.x, 0);
    KeepFrame("inventory");
    ASSERT_EQ(0, Blade(m_Last, kEquipment));
    const int guardBefore = CountNear(m_Last, kEquipment, kIconGuard, 24);

    // The sword dragged from its cell onto the equipment is worn: the server
    // has the move, and the equipment's figure holds the blade.
    const Evidence moved = ServersGotAgain("game 84 ");
    const Box swordCell{sword.x - 19, sword.y - 19, sword.x + 19, sword.y + 19};
    ASSERT_NO_FATAL_FAILURE(DragTo("the sword onto the equipment", sword.x, sword.y, kEquipment.left + 120,
                                   kEquipment.top + 120, [&](const Frame& frame) {
                                     // The figure holds the blade; the weapon slot shows the icon's guard.
                                     return moved(frame) && Blade(frame, kEquipment) >= 6 &&
                                            CountNear(frame, kEquipment, kIconGuard, 24) >= guardBefore + 4;
                                   },
                                   [swordCell](const Frame& frame) {
                                     // The pressed cell framed in the selection's yellow.
                                     return CountNear(frame, swordCell, 0xFFFF00, 8) >= 60;
                                   }));
    KeepFrame("equipment-sword");

    // A right click on the potions shows their information at the lower left.
    const Point potions = InBag(icons::kPotion);
    ASSERT_GE(potions.x, 0);
    ASSERT_NO_FATAL_FAILURE(PressAt("the potions", potions.x, potions.y, FramedIn(kItemInfo), 3));
    KeepFrame("item-information");
    ASSERT_NO_FATAL_FAILURE(KeyUntil("shift+Escape", "the item information closed", Gone(kItemInfo)));

    // A double click uses a potion: the server has the use and the HP gauge grows.
    const Evidence used = ServersGotAgain("game 85 ");
    ASSERT_NO_FATAL_FAILURE(DoubleClickAt("a potion", potions.x, potions.y, [&](const Frame& frame) {
      // 30 HP more of 120: a quarter of the gauge's 132 pixels longer.
      return used(frame) && hpFilled(frame) >= hpBefore + 24;
    }));
    KeepFrame("potion-used");
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+i", "the inventory closed", Gone(kInventory)));
    // In the field the own figure holds the sword too.
    ASSERT_TRUE(Await("the sword in the field", [&](const Frame& frame) { return Blade(frame, own) >= 4; }));
    KeepFrame("field-sword");
  }()));

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The technique window with the sample's field technique first.
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+t", "the technique window", FramedIn(kTechnique)));
    KeepFrame("technique");
    // Dragged onto the shortcut bar's first slot: the server sets it (87) and
    // the slot shows the technique's icon.
    const Frame bare = m_Last;
    const Evidence set = ServersGotAgain("game 87 ");
    ASSERT_NO_FATAL_FAILURE(DragTo("the technique onto the shortcut bar", kFirstTechX, kFirstTechY,
                                   kFirstShortcut.left + 16, kFirstShortcut.top + 16, [&](const Frame& frame) {
                                     return set(frame) && ChangedFrom(bare, kFirstShortcut, 200)(frame);
                                   }));
    KeepFrame("shortcut-bar");
    // A right click on the technique brings its menu; the first command shows
    // the skill information, whose details the client asks for (323).
    // The pointer stays on the row from the right click until the menu's
    // command is pressed (the menu opens at it, right of and below it).
    PointerTo(kFirstTechX, kFirstTechY);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(window.Down(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(window.Up(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
    KeepFrame("technique-menu");
    ASSERT_NO_FATAL_FAILURE(PressAt("the skill information command", kFirstTechX + 30, kFirstTechY + 10, FramedIn(kSkillInfo)));
    KeepFrame("skill-information");
  }()));
}

}  // namespace e2e
