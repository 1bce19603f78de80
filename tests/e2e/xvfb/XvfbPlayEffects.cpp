// The sample effect families on a real display (XvfbClient.h): every walk
// that ends on the road west of the crossing plays the next family on the
// own character (loopback/EffectShowcase.h). The character walks from point
// to point of that stretch, clicked clear of every figure (the growth
// creator stands three west and three south, the passer-by walks the
// crossing's row, the townsfolk stand three north), and each family is
// kept, once its own colours show about the character, as
// artifacts/e2e-effect-<family>.png.
#include "XvfbPlay.h"

#include "SampleEffectFamilies.h"
#include "loopback/EffectShowcase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace e2e;
using loopback::EffectShowcase;

int R(uint32_t c) {
  return int(c >> 16 & 255);
}
int G(uint32_t c) {
  return int(c >> 8 & 255);
}
int B(uint32_t c) {
  return int(c & 255);
}

// What a family shows about the own character's feet (kOwnX, kOwnY): at
// least `least` pixels of its colour in the box given from the feet, and as
// many again in the second box when it has one.
struct FamilyLook {
  const char* name;
  bool (*is)(uint32_t rgb);
  Box box;
  int least;
  bool (*is2)(uint32_t rgb) = nullptr;
  Box box2{};
};

// Around the character and the height of two above it, clear of the pond
// west of the road.
constexpr Box kAbout{-110, -180, 110, 80};

// The families' own colours, most of them glowing (added to the ground, so
// that their strongest channels saturate where nothing of the town does):
// - sprite: a spinning magenta spot (FF60FF) and a blue column (8080FF);
// - ring: a green ring on the ground (40FF40) and an orange disc;
// - body: a red dome (FF4040 to FF8080);
// - trail: eight sky-blue rectangles (40C0FF) on a turning ring;
// - poly: a square on the ground from yellow (FFFF40) to orange (FF4000);
// - chara: the character's copies 48 left (tinted blue, 8080FF) and 48 right (tinted red, FF8080);
// - anim: 72-pixel squares, red (FF4040), yellow (FFFF40) and cyan (40FFFF) in turn, not glowing;
// - particle: amber sparks (FFC040) rising from the ground about the character.
const FamilyLook kLooks[zorvtest::kEffectFamilies] = {
    {"sprite", [](uint32_t c) { return R(c) >= 0xF0 && B(c) >= 0xF0 && G(c) <= 0xC8; }, kAbout, 300},
    {"ring", [](uint32_t c) { return G(c) >= 0xF0 && R(c) <= 0xD0 && B(c) <= 0xD0; }, kAbout, 150},
    {"body", [](uint32_t c) { return R(c) >= 0xF8 && G(c) >= 0x70 && G(c) <= 0xC8 && B(c) >= 0x60 && B(c) <= 0xB8; },
     kAbout, 300},
    {"trail", [](uint32_t c) { return B(c) >= 0xF0 && G(c) >= 0xB0 && R(c) <= 0xC0; }, kAbout, 200},
    {"poly", [](uint32_t c) { return R(c) >= 0xF8 && G(c) >= 0x40 && B(c) <= 0x60; }, kAbout, 700},
    {"chara", [](uint32_t c) { return B(c) >= R(c) + 0x30 && B(c) >= G(c) + 0x20; }, {-48 - 14, -64, -48 + 14, 0}, 80,
     [](uint32_t c) { return R(c) >= B(c) + 0x60 && R(c) >= G(c) + 0x40; }, {48 - 14, -64, 48 + 14, 0}},
    {"anim",
     [](uint32_t c) {
       return XvfbPlay::Near(c, 0xFF4040, 16) || XvfbPlay::Near(c, 0xFFFF40, 16) || XvfbPlay::Near(c, 0x40FFFF, 16);
     },
     kAbout, 1500},
    // A loaded client shows fewer sparks at once (134 to 183 were seen): the
    // amber is the town's nowhere, so a hundred of them are the family.
    {"particle", [](uint32_t c) { return R(c) >= 0xF8 && G(c) >= 0xC8 && G(c) <= 0xF8 && B(c) >= 0x60 && B(c) <= 0xA8; },
     kAbout, 100},
};

Box FromFeet(const Box& b) {
  return {XvfbPlay::kOwnX + b.left, XvfbPlay::kOwnY + b.top, XvfbPlay::kOwnX + b.right, XvfbPlay::kOwnY + b.bottom};
}

// The points the character walks to in turn, all on the spot: lattice
// points of the stretch's two rows south of the crossing's (below the
// passer-by's feet), clear of the growth creator at three west and three
// south, each clicked at most one point east of the character, left of the
// guide page that the first walk brings in the middle right.
constexpr std::pair<int, int> kWalks[] = {{-1, 1}, {-2, 2}, {-4, 2}, {-5, 1}, {-7, 1}, {-6, 2},
                                          {-5, 1}, {-4, 2}, {-5, 1}, {-7, 1}, {-6, 2}, {-5, 1}};

bool InSpot(const std::pair<int, int>& goal) {
  return std::abs(goal.first - EffectShowcase::kSpotDx) <= 3 && std::abs(goal.second - EffectShowcase::kSpotDy) <= 2;
}

// The family's look about the character: the most pixels seen, and the
// frame that showed them, kept in `best` and `bestFrame`.
XvfbPlay::Evidence FamilyShows(const FamilyLook& look, int* best, XvfbPlay::Frame* bestFrame) {
  return [&look, best, bestFrame](const XvfbPlay::Frame& frame) {
    const int n = XvfbPlay::Count(frame, FromFeet(look.box), look.is);
    const int n2 = look.is2 != nullptr ? XvfbPlay::Count(frame, FromFeet(look.box2), look.is2) : n;
    if (std::min(n, n2) > *best || bestFrame->empty()) {
      *best = std::min(n, n2);
      *bestFrame = frame;
    }
    return n >= look.least && n2 >= look.least;
  };
}

}  // namespace

namespace e2e {

void XvfbPlay::PlayEffects() {
  const std::vector<zorvtest::SampleEffectFamily> families = zorvtest::SampleEffectFamilies();
  ASSERT_EQ(size_t(zorvtest::kEffectFamilies), families.size());
  for (int family = 0; family < zorvtest::kEffectFamilies; ++family)
    ASSERT_STREQ(families[family].name, kLooks[family].name) << "the looks follow the showcase's order";
  ASSERT_NO_FATAL_FAILURE(EnterField());
  bool kept[zorvtest::kEffectFamilies] = {};
  int best[zorvtest::kEffectFamilies] = {};
  Frame nearest;
  // How many walks so far ended on the spot: the showcase played as many families.
  const auto spotWalks = [this] {
    const auto goals = WalkGoals();
    return int(std::count_if(goals.begin(), goals.end(), InSpot));
  };
  // A walk whose goal a click missed by a point may still end on the spot
  // and play a family: the families follow the spot's walks, so a few more
  // walks than families are allowed.
  for (const auto& [east, south] : kWalks) {
    if (std::all_of(std::begin(kept), std::end(kept), [](bool k) { return k; })) break;
    ASSERT_NO_FATAL_FAILURE(WalkTo(east, south, [&] {
      const int played = spotWalks();
      if (played == 0) return;
      const int family = (played - 1) % zorvtest::kEffectFamilies;
      if (kept[family]) return;
      const FamilyLook& look = kLooks[family];
      nearest.clear();
      kept[family] = WaitFor(FamilyShows(look, &best[family], &nearest), 12);
      std::printf("[e2e] effect %s: %s (most %d)\n", look.name, kept[family] ? "seen" : "not seen", best[family]);
      std::fflush(stdout);
      // Unseen, the frame that came nearest is kept.
      if (!kept[family]) m_Last = nearest;
      KeepFrame(std::string("effect-") + look.name);
    }));
  }
  for (int family = 0; family < zorvtest::kEffectFamilies; ++family)
    EXPECT_TRUE(kept[family]) << "the " << kLooks[family].name << " effect was not seen: at most " << best[family]
                              << " of its " << kLooks[family].least << " pixels";
}

}  // namespace e2e
