// Each family of effect elements on a real display (XvfbClient.h): in the
// sample world every walk that ends on the showcase spot west of the first
// cell starts the next sample family's effect on the own character. The
// character walks onto the spot and then back and forth inside it; each
// effect must paint colours around the character that the field did not
// show before, and is kept as artifacts/e2e-effect-<family>.png. The next
// walk waits until the last effect has gone.
#include "XvfbClient.h"

#include "ClientProcess.h"
#include "SampleEffectFamilies.h"
#include "loopback/EffectShowcase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace e2e;

// Around the own character, which the camera keeps in the middle of the view.
constexpr int kLeft = 250, kRight = 550, kTop = 150, kBottom = 420;
// Pixels of new colours that an effect paints at least, and that the field
// shows at most without one (a blinking icon, a passer-by's edge).
constexpr size_t kShown = 300, kQuiet = 60;
// A lattice step on screen: half a 64 x 32 cell.
constexpr int kStepX = 32, kStepY = 16;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class XvfbEffects : public XvfbClient {
 protected:
  // Pixels around the character in colours the base frame nowhere shows.
  size_t NewColours(const Frame& frame) const {
    size_t n = 0;
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) n += m_Base.count(frame[size_t(y) * kWidth + x] & 0xFFFFFF) == 0 ? 1 : 0;
    return n;
  }
  // A click on the ground, held until the game server has one more walk request.
  void WalkTo(const char* what, int x, int y) {
    const size_t walks = Count(zorvtest::ReadText(ServerLog()), "game 66 ");
    ASSERT_NO_FATAL_FAILURE(Press({what, 0, x, y, kAnyColour}, [&](const Frame&) {
      return Count(zorvtest::ReadText(ServerLog()), "game 66 ") > walks;
    }));
    PointerAway();
  }

  std::set<uint32_t> m_Base;
};

TEST_F(XvfbEffects, EachElementFamilyPaintsAroundTheOwnCharacter) {
  ASSERT_NO_FATAL_FAILURE(LogInToSelect());
  ASSERT_NO_FATAL_FAILURE(StartIntoField());
  // The first walk, two lattice steps east, brings the guide page and the
  // blessings' icons; the field as it then stands is the base.
  ASSERT_NO_FATAL_FAILURE(WalkTo("ground east", 400 + 2 * kStepX, 300));
  ASSERT_TRUE(AwaitServers("the guide page reported", "game 311 "));
  ASSERT_TRUE(Await("the field settled after the first walk", FieldSettled()));
  m_Base = std::set<uint32_t>();
  for (uint32_t px : m_Last) m_Base.insert(px & 0xFFFFFF);

  // Onto the spot (six steps west of where it stands), then between two of
  // its points: every walk there starts the next family.
  constexpr int kToSpot = 2 - loopback::EffectShowcase::kSpotDx;
  const int goals[2][2] = {{400 + kStepX, 300 + kStepY}, {400 - kStepX, 300 - kStepY}};
  const std::vector<zorvtest::SampleEffectFamily> families = zorvtest::SampleEffectFamilies();
  for (size_t i = 0; i < families.size(); ++i) {
    const std::string name = families[i].name;
    SCOPED_TRACE(name);
    if (i == 0)
      ASSERT_NO_FATAL_FAILURE(WalkTo("the showcase spot", 400 - kToSpot * kStepX, 300));
    else
      ASSERT_NO_FATAL_FAILURE(WalkTo("inside the spot", goals[i % 2][0], goals[i % 2][1]));
    ASSERT_TRUE(Await("the " + name + " effect", [&](const Frame& frame) { return NewColours(frame) >= kShown; }))
        << NewColours(m_Last) << " new pixels";
    KeepFrame("effect-" + name);
    ASSERT_TRUE(Await("the " + name + " effect gone", [&](const Frame& frame) { return NewColours(frame) <= kQuiet; }))
        << NewColours(m_Last) << " new pixels";
  }
  EXPECT_EQ(families.size(), Count(zorvtest::ReadText(ServerLog()), "game 66 ") - 1)
      << "one walk a family after the first";
}

}  // namespace
