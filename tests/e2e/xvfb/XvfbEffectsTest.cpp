// Each family of effect elements on a real display (XvfbClient.h): in the
// sample world every walk that ends on the showcase spot west of the first
// cell starts the next sample family's effect on the own character. The
// character walks onto the spot and then to and fro along it; each
// effect must change the picture around the character between the moment the walk is
// over and the moment the effect is, and is kept while it runs as
// artifacts/e2e-effect-<family>.png.
#include "XvfbClient.h"

#include "ClientProcess.h"
#include "SampleEffectFamilies.h"
#include "loopback/EffectShowcase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

// Around the own character, which the camera keeps in the middle of the view.
constexpr int kLeft = 250, kRight = 550, kTop = 150, kBottom = 420;
// Pixels that an effect changes at least around the character.
constexpr int kShown = 300;
// A lattice step on screen: half a 64 x 32 cell.
constexpr int kStepX = 32, kStepY = 16;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Pixels around the character that differ between two frames.
int Changed(const XvfbClient::Frame& a, const XvfbClient::Frame& b) {
  int n = 0;
  for (int y = kTop; y < kBottom; ++y)
    for (int x = kLeft; x < kRight; ++x) n += a[size_t(y) * 800 + x] != b[size_t(y) * 800 + x] ? 1 : 0;
  return n;
}

class XvfbEffects : public XvfbClient {
 protected:
  // A click on the ground, held until the game server has one more walk request.
  void WalkTo(const char* what, int x, int y) {
    const size_t walks = Count(zorvtest::ReadText(ServerLog()), "game 66 ");
    ASSERT_NO_FATAL_FAILURE(Press({what, 0, x, y, kAnyColour}, [&](const Frame&) {
      return Count(zorvtest::ReadText(ServerLog()), "game 66 ") > walks;
    }));
    PointerAway();
  }
  // The frames for the seconds given, the last one kept in m_Last.
  void Watch(int seconds) { WaitFor([](const Frame&) { return false; }, seconds); }
};

TEST_F(XvfbEffects, EachElementFamilyPaintsAroundTheOwnCharacter) {
  ASSERT_NO_FATAL_FAILURE(LogInToSelect());
  ASSERT_NO_FATAL_FAILURE(StartIntoField());
  // The first walk, two lattice steps east, brings the guide page and the
  // blessings' icons.
  ASSERT_NO_FATAL_FAILURE(WalkTo("ground east", 400 + 2 * kStepX, 300));
  ASSERT_TRUE(AwaitServers("the guide page reported", "game 311 "));
  ASSERT_TRUE(Await("the field settled after the first walk", FieldSettled()));

  // Onto the spot (six steps west of where it stands), then a step west and
  // a step east along the road, clear of the guide page on the right and of
  // the synthesis spot up north: every walk there starts the next family.
  constexpr int kToSpot = 2 - loopback::EffectShowcase::kSpotDx;
  const int goals[2][2] = {{400 + kStepX, 300}, {400 - kStepX, 300}};
  const std::vector<zorvtest::SampleEffectFamily> families = zorvtest::SampleEffectFamilies();
  for (size_t i = 0; i < families.size(); ++i) {
    const std::string name = families[i].name;
    SCOPED_TRACE(name);
    if (i == 0)
      ASSERT_NO_FATAL_FAILURE(WalkTo("the showcase spot", 400 - kToSpot * kStepX, 300));
    else
      ASSERT_NO_FATAL_FAILURE(WalkTo("inside the spot", goals[i % 2][0], goals[i % 2][1]));
    // The walk over and the effect still running: kept; once the effect is
    // over the same place must look different.
    Watch(i == 0 ? 6 : 3);
    const Frame running = m_Last;
    KeepFrame("effect-" + name);
    Watch(10);  // longer than the effect lives
    EXPECT_GE(Changed(running, m_Last), kShown) << "the effect changed too little around the character";
  }
}

}  // namespace
