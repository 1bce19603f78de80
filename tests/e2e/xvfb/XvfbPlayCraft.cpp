// Crafting and the skill deck on a real display (XvfbPlay.h), used as a user
// uses them: a walk four points north of the crossing opens elemental
// synthesis, the silver ring dragged in from the inventory and the water
// stone chosen raise its water level (367 on the wire) and the information
// of the ring shows; four points south item synthesis takes the rune blade
// and the rune shard; the cooking window (Alt+C) cooks the herb soup (272);
// the technique window (Alt+T) shows the sample deck and a row's menu stays
// open while the pointer goes from the row to a command. Each is kept as
// artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// Where the UI manager creates the windows.
constexpr Box kElmRefine = XvfbPlay::Place(0, 0, 268, 360);
constexpr Box kRefine = XvfbPlay::Place(100, 100, 426, 310);
constexpr Box kCooking = XvfbPlay::Place(0, 364, 420, 236);
constexpr Box kInventory = kInventoryPlace;
constexpr Box kItemInfo = XvfbPlay::Place(0, 389, 320, 190);
constexpr Box kTechnique = XvfbPlay::Place(143, 600 - 344, 365, 344);
constexpr Box kSkillInfo = XvfbPlay::Place(48, 340, 308, 190);


// Elemental synthesis: the material's 64-pixel view, the stones' cells
// (52 x 38 from 16, 150; the water stone first), the synthesis button and
// the water row's level preview ("3→4" in the preview's red).
constexpr Box kElmMaterial = XvfbPlay::Inside(kElmRefine, 3, 44, 64, 64);
constexpr Box kWaterStone = XvfbPlay::Inside(kElmRefine, 16, 150, 52, 38);
constexpr Box kElmButton = XvfbPlay::Inside(kElmRefine, 36, 296, 80, 20);
constexpr Box kWaterLevel = XvfbPlay::Inside(kElmRefine, 118, 40, 50, 18);
constexpr uint32_t kPreviewRed = 0xE10000;

// A confirmation box stands in the middle of its window's client area, its
// OK button left of the middle and below it.
constexpr int OkX(const Box& place) { return (XvfbPlay::ClientOf(place).left + XvfbPlay::ClientOf(place).right) / 2 - 43; }
constexpr int OkY(const Box& place) { return (XvfbPlay::ClientOf(place).top + XvfbPlay::ClientOf(place).bottom) / 2 + 31; }

// Cooking: its tab control at 8, 0 of the client area, 24-pixel tabs; the
// recipe list from 1, 22 of the page, the ingredients from 225, 23 with
// their counts at the cells' lower left, the cook button.
constexpr Box kCookingPage{XvfbPlay::ClientOf(kCooking).left + 8, XvfbPlay::ClientOf(kCooking).top + 24,
                           XvfbPlay::ClientOf(kCooking).right - 8, XvfbPlay::ClientOf(kCooking).bottom};
constexpr int kFirstRecipeX = kCookingPage.left + 60, kFirstRecipeY = kCookingPage.top + 22 + 12;
constexpr Box kIngredients{kCookingPage.left + 225, kCookingPage.top + 23, kCookingPage.left + 385, kCookingPage.top + 83};
constexpr Box kIngredientCounts{kIngredients.left, kIngredients.top + 18, kIngredients.left + 80, kIngredients.top + 38};
constexpr Box kCookButton{kCookingPage.left + 247, kCookingPage.bottom - 40, kCookingPage.left + 359, kCookingPage.bottom - 16};

// Item synthesis: materials A and B (194 x 64 at 8 and 208, 36), the synthesis button.
constexpr Box kMaterialA = XvfbPlay::Inside(kRefine, 8, 36, 194, 64);
constexpr Box kMaterialB = XvfbPlay::Inside(kRefine, 208, 36, 194, 64);
constexpr Box kRefineButton = XvfbPlay::Inside(kRefine, 232, 240, 74, 24);

// The technique window's rows (165 x 34, two columns under the tabs) and its
// deck along the top.
constexpr Box kTechClient = XvfbPlay::ClientOf(kTechnique);
constexpr int kRowsLeft = kTechClient.left, kRowsTop = kTechClient.top + 45 + 24;
constexpr Box Row(int i) { return {kRowsLeft + 165 * (i % 2), kRowsTop + 34 * (i / 2), kRowsLeft + 165 * (i % 2) + 165, kRowsTop + 34 * (i / 2) + 34}; }
constexpr Box kDeck{kTechClient.left - 5, kTechClient.top - 8, kTechClient.left + 355, kTechClient.top + 42};

int Middle(int a, int b) { return (a + b) / 2; }

using Frame = XvfbPlay::Frame;
using Evidence = XvfbPlay::Evidence;

// The confirmation box over the window: both its buttons, 86 apart about
// the client's middle, where they were not. Both: a tooltip left by the last
// press may vanish over one of them.
Evidence ConfirmationOver(const Frame& before, const Box& place) {
  const Box ok{OkX(place) - 30, OkY(place) - 8, OkX(place) + 30, OkY(place) + 8};
  const Box cancel{ok.left + 86, ok.top, ok.right + 86, ok.bottom};
  return [okShown = XvfbPlay::ChangedFrom(before, ok, 300), cancelShown = XvfbPlay::ChangedFrom(before, cancel, 300)](
             const Frame& frame) { return okShown(frame) && cancelShown(frame); };
}

// The menu's lit command: its blue laid over the rows, beyond what the
// selected row's blinking yellow changes, against the frame `before`.
int Lit(const Frame& before, const Frame& frame, const Box& box) {
  int n = 0;
  const auto blueOverRed = [](uint32_t c) { return int(c & 255) - int((c >> 16) & 255); };
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      n += blueOverRed(frame[size_t(y) * XvfbPlay::kWidth + x]) - blueOverRed(before[size_t(y) * XvfbPlay::kWidth + x]) >= 75 ? 1 : 0;
  return n;
}

// A row marked as in the deck: the deck's green laid over it.
int Greened(const Frame& frame, const Box& row) {
  return XvfbPlay::Count(frame, row, [](uint32_t c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return g > r + 50 && g > b + 50;
  });
}

}  // namespace

namespace e2e {

// The window's synthesis button pressed until its confirmation shows (kept
// as `shot`), then its OK until the request is on the wire and the result's
// item information shows (kept as `shot`-result).
void XvfbPlay::Synthesize(const char* what, const std::string& shot, const Box& place, const Box& button,
                          const std::string& request) {
  ASSERT_NO_FATAL_FAILURE(PressAt(what, Middle(button.left, button.right), Middle(button.top, button.bottom),
                                  ConfirmationOver(m_Last, place)));
  KeepFrame(shot);
  const Evidence sent = ServersGotAgain(request);
  ASSERT_NO_FATAL_FAILURE(PressAt("its confirmation", OkX(place), OkY(place), [&](const Frame& frame) {
    return sent(frame) && FramedAt(frame, kItemInfo);
  }));
  KeepFrame(shot + "-result");
}

void XvfbPlay::PlayCraft() {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  // A walk onto the synthesis's spot opens its window; the inventory beside it.
  const auto openAt = [&](int south, const char* what, const Box& place) {
    ASSERT_NO_FATAL_FAILURE(WalkTo(0, south));
    ASSERT_TRUE(Await(what, FramedIn(place)));
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+i", "the inventory", FramedIn(kInventory)));
  };

  EXPECT_NO_FATAL_FAILURE(([&] {
    ASSERT_NO_FATAL_FAILURE(openAt(-4, "elemental synthesis", kElmRefine));
    // The silver ring comes before the rune shard, which looks alike.
    ASSERT_NO_FATAL_FAILURE(DragFromBag("the ring into elemental synthesis", icons::kRing, 0, Middle(kElmMaterial.left, kElmMaterial.right),
                                        Middle(kElmMaterial.top, kElmMaterial.bottom), ChangedFrom(m_Last, kElmMaterial, 600)));
    ASSERT_NO_FATAL_FAILURE(PressAt("the water stone", Middle(kWaterStone.left, kWaterStone.right), Middle(kWaterStone.top, kWaterStone.bottom),
                                    [](const Frame& frame) { return CountNear(frame, kWaterLevel, kPreviewRed, 40) >= 8; }));
    ASSERT_NO_FATAL_FAILURE(Synthesize("elemental synthesis", "synthesis-elemental", kElmRefine, kElmButton, "game 367 "));
    ASSERT_NO_FATAL_FAILURE(KeyUntil("shift+Escape", "the ring's information closed", Gone(kItemInfo)));
  }()));

  EXPECT_NO_FATAL_FAILURE(([&] {
    if (FramedAt(m_Last, kInventory)) {
      ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+i", "the inventory closed", Gone(kInventory)));
    }
    ASSERT_NO_FATAL_FAILURE(openAt(4, "item synthesis", kRefine));
    ASSERT_NO_FATAL_FAILURE(DragFromBag("the rune blade onto A", icons::kRuneBlade, 0, Middle(kMaterialA.left, kMaterialA.right),
                                        Middle(kMaterialA.top, kMaterialA.bottom), ChangedFrom(m_Last, kMaterialA, 600)));
    ASSERT_NO_FATAL_FAILURE(DragFromBag("the rune shard onto B", icons::kRing, 1, kMaterialB.left + 30, Middle(kMaterialB.top, kMaterialB.bottom),
                                        ChangedFrom(m_Last, Box{kMaterialB.left, kMaterialB.top, kMaterialB.left + 70, kMaterialB.bottom}, 300)));
    ASSERT_NO_FATAL_FAILURE(Synthesize("item synthesis", "synthesis-item", kRefine, kRefineButton, "game 371 "));
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+i", "the inventory closed", Gone(kInventory)));
  }()));

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The herb soup, first of the recipes, takes one spring water and one
    // herb: its ingredients show the two carried of each, then one.
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+c", "cooking", FramedIn(kCooking)));
    ASSERT_NO_FATAL_FAILURE(PressAt("the herb soup", kFirstRecipeX, kFirstRecipeY, ChangedFrom(m_Last, kIngredients, 200)));
    KeepFrame("cooking");
    const Evidence cooked = ServersGotAgain("recipe_id=10");
    ASSERT_NO_FATAL_FAILURE(PressAt("cook", Middle(kCookButton.left, kCookButton.right), Middle(kCookButton.top, kCookButton.bottom),
                                    [&, before = m_Last](const Frame& frame) {
                                      return cooked(frame) && ChangedFrom(before, kIngredientCounts, 10)(frame);
                                    }));
    KeepFrame("cooking-result");
  }()));

  EXPECT_NO_FATAL_FAILURE(([&] {
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+t", "the technique window", FramedIn(kTechnique)));
    ASSERT_TRUE(Await("the deck's techniques marked on their rows", [](const Frame& frame) {
      return Greened(frame, Row(0)) < 100 && Greened(frame, Row(1)) >= 2000 && Greened(frame, Row(2)) >= 2000;
    }));
    KeepFrame("skill-deck");
    // A right click on the first row opens its menu at the pointer, its
    // last command's text over the row below. The pointer then leaves the
    // row, a step at a time, for that command, which is lit: the menu stays
    // open. Its first command shows the skill information.
    const int x = Row(0).left + 40, y = Middle(Row(0).top, Row(0).bottom);
    PointerTo(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
    const Frame before = m_Last;
    ASSERT_TRUE(window.Down(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(window.Up(3));
    const Box lastCommand{x + 4, y + 40, x + 80, y + 54};
    ASSERT_TRUE(Await("the row's menu", ChangedFrom(before, Box{x + 18, y + 38, x + 100, y + 54}, 40), 30));
    for (int step = 1; step <= 8; ++step) {
      PointerTo(x + 2 * step, y + 6 * step);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(Await("the menu's last command lit off the row", [&](const Frame& frame) {
      return Lit(before, frame, lastCommand) >= 150;
    }, 20));
    KeepFrame("technique-menu-off-row");
    for (int step = 1; step <= 4; ++step) {
      PointerTo(x + 16, y + 50 - 10 * step);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ASSERT_NO_FATAL_FAILURE(PressAt("the skill information command", x + 16, y + 10, FramedIn(kSkillInfo)));
  }()));
}

}  // namespace e2e
