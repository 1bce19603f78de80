// The sample battle on a real display (XvfbPlay.h): the first walk's guide
// page minimised, a walk into the marked area east of the crossing starts
// the loopback server's battle with three monsters. The battle scene shows
// the sample background (sky, checkered ground) under the command panel; a
// click on the target frame's caption opens the enemy list; the own
// character and the three monsters stand whole in the view, spaced as the
// camera at rest shows them; a blow's number rises, its digits in a red rim.
// The own character picks a monster with Tab and walks on the battle ground
// (its request, record 90, on the wire). When the monsters are down the
// result display shows the totals, and the field comes back and walks again.
// Kept as artifacts/e2e-battle.png, e2e-battle-number.png,
// e2e-battle-result.png and e2e-battle-back.png.
#include "XvfbPlay.h"

#include "ClientProcess.h"
#include "SampleBattleScene.h"
#include "loopback/LoopbackBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace e2e;

// The sample background: the sky's gradient runs from 0x3060C0 to 0xB0D8F0,
// so blue leads red by at least 0x40 everywhere in it; the ground is checkered
// in two browns.
bool SkyColour(uint32_t c) {
  const int r = (c >> 16) & 255, b = c & 255;
  return b >= r + 0x38 && b >= 0xB8;
}
constexpr uint32_t kGroundDark = 0x6E5A3A, kGroundLight = 0x82704A;
// The sample battle bar skin's panel and its light edges.
constexpr uint32_t kPanel = 0x3A3228, kPanelLight = 0x6A5A44;
// The enemy list's red caption band runs from 0xA03030 to 0xD06060.
bool CaptionRed(uint32_t c) {
  const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  return r >= 0x98 && r - g >= 0x60 && std::abs(g - b) <= 0x10;
}

// Places of the 800 x 600 screen: the sky above the hills, the ground
// between the hills and the command panel, the command panel (0, 430,
// 460 x 170), the enemy list (680, 64, 120 x 168), the target frame's caption
// at the top right, the result display round (500, 127) where its totals end.
const Box kSky{100, 20, 700, 200}, kGround{0, 340, 800, 430}, kCommandPanel{0, 430, 460, 600},
    kEnemyList{680, 64, 800, 232}, kResult{300, 110, 660, 280};
// The guide page (the first walk's) at the right of the view, and its
// minimise button; its page is near white.
const Box kGuidePage{480, 220, 660, 380};
const Point kGuideMinimise{"the guide page's minimise button", 0, 648 - kPointerAside, 237, kAnyColour};
bool PageColour(uint32_t c) {
  return ((c >> 16) & 255) >= 0xF0 && ((c >> 8) & 255) >= 0xF0 && (c & 255) >= 0xE0;
}
// The battle camera at rest at its default distance of 570 units: a 45-degree
// vertical view, 4:3 on the 800 x 600 screen, the look-at point raised 60
// units. Pixels per unit on the fighters' plane, and the ground line's row.
const double kTanHalfView = std::tan(3.14159265358979 / 8.0);
const double kPixelsPerUnit = 400.0 / (570.0 * kTanHalfView * 4.0 / 3.0);
const int kGroundRow = static_cast<int>(300.0 + 300.0 * 60.0 / (570.0 * kTanHalfView));
// The loopback battle's monsters stand 70 units apart. All fighters are
// drawn from the sample hero set in its plain dress: the monsters with
// purple hair, the own character with brown. The fighters' band: from well
// above their heads to their feet.
constexpr double kMonsterGap = 70.0;
constexpr uint32_t kPlainDress = 0x3050B0, kMonsterHair = 0x6040A0, kOwnHair = 0x402010;
const Box kFighters{0, kGroundRow - 110, 800, kGroundRow + 6};
// A blow's number above the fighters: digits rimmed in red (a loss), white
// over a monster and amber over the own character.
bool DigitColour(uint32_t c) {
  return XvfbPlay::Near(c, zorvtest::kDamageDigits & 0xFFFFFF, 8) ||
         XvfbPlay::Near(c, zorvtest::kDamageOwnSideDigits & 0xFFFFFF, 16);
}
const Box kNumbers{0, kGroundRow - 180, 800, kGroundRow};
const Point kTargetCaption{"the target frame's caption", 0, 740 - kPointerAside, 6, kAnyColour};
const Point kBattleGround{"the battle ground left of the own character", 0, 300 - kPointerAside, 400, kAnyColour};


using Frame = XvfbPlay::Frame;
using Evidence = XvfbPlay::Evidence;

// Counts an evidence prints when they change, for a failure's record.
struct Counts {
  std::string what;
  int last[4] = {-1, -1, -1, -1};
  void Show(const int (&now)[4]);
};

void Counts::Show(const int (&now)[4]) {
  if (std::equal(now, now + 4, last)) return;
  std::copy(now, now + 4, last);
  std::printf("[e2e] %s: %d %d %d %d\n", what.c_str(), now[0], now[1], now[2], now[3]);
  std::fflush(stdout);
}

bool CommandPanelShows(const Frame& frame) {
  return XvfbPlay::CountNear(frame, kCommandPanel, kPanel) >= 5000 && XvfbPlay::CountNear(frame, kCommandPanel, kPanelLight) >= 4000;
}

// The untinted sample background: sky, both browns of the ground, and the
// command panel at its place.
Evidence BattleScene(Counts& counts) {
  return [&counts](const Frame& frame) {
    const int now[4] = {XvfbPlay::Count(frame, kSky, SkyColour), XvfbPlay::CountNear(frame, kGround, kGroundDark, 6),
                        XvfbPlay::CountNear(frame, kGround, kGroundLight, 6), CommandPanelShows(frame) ? 1 : 0};
    counts.Show(now);
    return now[0] >= 600 * 180 / 2 && now[1] >= 8000 && now[2] >= 8000 && now[3] == 1;
  };
}

// The enemy list's red caption band in its own place.
Evidence EnemyListShown() {
  return [](const Frame& frame) { return XvfbPlay::Count(frame, kEnemyList, CaptionRed) >= 120 * 8; };
}

// The result's amber digits and captions on their violet plates.
Evidence ResultShown(Counts& counts) {
  return [&counts](const Frame& frame) {
    const int now[4] = {XvfbPlay::CountNear(frame, kResult, zorvtest::kResultInk & 0xFFFFFF, 16),
                        XvfbPlay::CountNear(frame, kResult, zorvtest::kResultPlate & 0xFFFFFF, 16), 0, 0};
    counts.Show(now);
    return now[0] >= 400 && now[1] >= 2000;
  };
}

// Runs of columns of the fighters' band holding a colour (at least three
// pixels of it), joined across gaps of up to five columns: {left, right}.
std::vector<std::pair<int, int>> ColumnRuns(const Frame& frame, uint32_t rgb) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < XvfbPlay::kWidth; ++x) {
    if (XvfbPlay::Count(frame, {x, kFighters.top, x + 1, kFighters.bottom}, [&](uint32_t c) { return XvfbPlay::Near(c, rgb, 8); }) < 3)
      continue;
    if (!runs.empty() && x - runs.back().second <= 6)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

// The own character and the three monsters whole in the view: four runs
// of the dress, none at the screen's edges; three of purple hair, their
// middles apart by 70 units at the camera's resting scale; one of brown
// hair left of them.
Evidence FightersInView(Counts& counts) {
  return [&counts](const Frame& frame) {
    const auto dress = ColumnRuns(frame, kPlainDress), monsters = ColumnRuns(frame, kMonsterHair),
               own = ColumnRuns(frame, kOwnHair);
    const auto middle = [](const std::pair<int, int>& run) { return (run.first + run.second) / 2.0; };
    const auto inside = [](const std::pair<int, int>& run) { return run.first > 2 && run.second < XvfbPlay::kWidth - 3; };
    bool spaced = monsters.size() == 3;
    for (size_t i = 1; spaced && i < monsters.size(); ++i)
      spaced = std::fabs(middle(monsters[i]) - middle(monsters[i - 1]) - kMonsterGap * kPixelsPerUnit) <= 14.0;
    const bool whole = dress.size() == 4 && std::all_of(dress.begin(), dress.end(), inside);
    const int now[4] = {static_cast<int>(dress.size()), static_cast<int>(monsters.size()),
                        static_cast<int>(own.size()), monsters.size() < 2 ? -1 : int(middle(monsters[1]) - middle(monsters[0]))};
    counts.Show(now);
    return spaced && whole && own.size() == 1 && own.front().second < monsters.front().first;
  };
}

// A number in flight: rim pixels with a digit's pixel at most two pixels
// away, as only a rimmed number draws them.
Evidence NumberInFlight(Counts& counts) {
  return [&counts](const Frame& frame) {
    int rim = 0, rimmed = 0;
    for (int y = kNumbers.top; y < kNumbers.bottom; ++y)
      for (int x = 2; x < XvfbPlay::kWidth - 2; ++x) {
        if (!XvfbPlay::Near(frame[size_t(y) * XvfbPlay::kWidth + x], zorvtest::kDamageLossRim & 0xFFFFFF, 16)) continue;
        ++rim;
        rimmed += XvfbPlay::Count(frame, {x - 2, y - 2, x + 3, y + 3}, DigitColour) > 0;
      }
    const int now[4] = {rim, rimmed, 0, 0};
    counts.Show(now);
    return rimmed >= 40;
  };
}

}  // namespace

namespace e2e {

// The field again: no command panel, no battle ground, the field drawn and settled.
XvfbPlay::Evidence XvfbPlay::FieldAgain() {
  return [settled = FieldSettled()](const Frame& frame) {
    return !CommandPanelShows(frame) && CountNear(frame, kGround, kGroundDark, 6) < 500 && settled(frame);
  };
}

void XvfbPlay::PlayBattle() {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  // The first walk brings the guide page, which would stand over the
  // monsters: it is minimised before the battle.
  ASSERT_NO_FATAL_FAILURE(WalkTo(2, 0));
  ASSERT_TRUE(AwaitServers("the guide page reported", "game 311 "));
  ASSERT_TRUE(Await("the guide page drawn", [](const Frame& frame) { return Count(frame, kGuidePage, PageColour) >= 8000; }));
  ASSERT_NO_FATAL_FAILURE(
      Press(kGuideMinimise, [](const Frame& frame) { return Count(frame, kGuidePage, PageColour) < 2000; }));
  PointerAway();
  // 8 east and 2 south of the first point: cell 32,18 of the marked area.
  ASSERT_NO_FATAL_FAILURE(Press(Lattice("the ground in the battle area", 8, 2), ServersGotAgain("game 66 ")));
  PointerAway();
  ASSERT_TRUE(AwaitServers("the battle start answered", "game 158 "));
  ASSERT_TRUE(AwaitServers("the battle's commands asked for", "game 159 "));
  Counts scene{"sky, dark and light ground, command panel"};
  ASSERT_TRUE(Await("the battle scene", BattleScene(scene)));

  // The enemy list opens from the target frame's caption.
  ASSERT_NO_FATAL_FAILURE(Press(kTargetCaption, EnemyListShown()));
  PointerAway();
  Counts fighters{"dress runs, purple hair runs, brown hair runs, first monster gap"};
  ASSERT_TRUE(Await("the battle scene with the enemy list and the fighters in view", [&](const Frame& frame) {
    return BattleScene(scene)(frame) && EnemyListShown()(frame) && FightersInView(fighters)(frame);
  }));
  KeepFrame("battle");

  // The blows land: a number rises over the struck fighter.
  Counts number{"rim, rim by a digit"};
  ASSERT_TRUE(Await("a number in flight", NumberInFlight(number), 30));
  KeepFrame("battle-number");

  // Tab picks the next enemy: a target request names a monster.
  const auto monsterTargeted = [this](const Frame&) {
    const std::string battle = " battle_id=" + std::to_string(loopback::LoopbackBattle::kBattleId);
    for (int i = 0; i < loopback::LoopbackBattle::kMonsters; ++i)
      if (ServersCount(battle + " target_id=" + std::to_string(loopback::LoopbackBattle::kFirstMonster + i) + " ") > 0)
        return true;
    return false;
  };
  const size_t targets = ServersCount("game 78 ");
  ASSERT_NO_FATAL_FAILURE(KeyUntil("Tab", "a monster targeted", monsterTargeted));
  std::printf("[e2e] target requests for one Tab: %zu\n", ServersCount("game 78 ") - targets);
  // A walk on the battle ground is the own request, record 90 of message 167.
  ASSERT_NO_FATAL_FAILURE(Press(kBattleGround, ServersGot("game 167 ")));
  PointerAway();
  const std::string log = zorvtest::ReadText(ServerLog());
  const size_t walk = log.find("game 167 ");
  EXPECT_NE(log.find(" record=90 record_words=13 ", walk), std::string::npos) << log.substr(walk, 400);

  // The monsters fall; the result shows, then the field comes back.
  Counts result{"result ink, plate"};
  ASSERT_TRUE(Await("the battle's result", ResultShown(result), 120));
  KeepFrame("battle-result");
  ASSERT_TRUE(AwaitServers("the battle left", "game 162 "));
  ASSERT_TRUE(Await("the field again", FieldAgain()));
  KeepFrame("battle-back");

  // Three points west of the own character: out of the marked area and the talk's spot.
  const size_t walks = ServersCount("game 66 ");
  ASSERT_NO_FATAL_FAILURE(Press({"the field's ground west", 0, kOwnX - 3 * kStepX - kPointerAside, kOwnY, kAnyColour},
                                ServersGotAgain("game 66 ")));
  EXPECT_GT(ServersCount("game 66 "), walks);
}

}  // namespace e2e
