// The sample world's skit and talk on a real display (XvfbClient.h): a walk
// to the storyteller south-east of the crossing plays the sample skit (two
// portraits, each with its balloon) to its end; a walk onto the spot east of
// the crossing starts the sample talk, whose choice shows, and a choice ends
// it. Kept as artifacts/e2e-skit-stage.png and e2e-skit-talk.png.
#include "XvfbPlay.h"

#include "ClientProcess.h"

#include "FacePortraitFiles.h"
#include "loopback/SkitTeller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace e2e;
using loopback::SkitTeller;
using zorvtest::FacePortraits;

// Within 24 on each channel: the client's 16-bit back buffer dithers the portraits.
auto Like(uint32_t argb) {
  return [rgb = argb & 0xFFFFFF](uint32_t c) { return XvfbPlay::Near(c, rgb, 24); };
}

// A balloon's ground is near white, brighter than anything of the town.
bool BalloonColour(uint32_t c) {
  return ((c >> 16) & 255) >= 0xE8 && ((c >> 8) & 255) >= 0xE8 && (c & 255) >= 0xD8;
}

// A balloon's text: dark pixels on the rows that are mostly balloon ground
// (its text is revealed a character at a time, so the balloon shows first).
int BalloonText(const XvfbClient::Frame& frame, const Box& box) {
  const auto dark = [](uint32_t c) { return ((c >> 16) & 255) < 0x60 && ((c >> 8) & 255) < 0x60 && (c & 255) < 0x60; };
  int n = 0;
  for (int y = std::max(box.top, 0); y < box.bottom && y < XvfbClient::kHeight; ++y) {
    const Box row{box.left, y, box.right, y + 1};
    if (XvfbPlay::Count(frame, row, BalloonColour) >= 60) n += XvfbPlay::Count(frame, row, dark);
  }
  return n;
}

Box FaceSquare(const int16_t (&at)[2]) {
  return {at[0] + int(FacePortraits::kFace.left), at[1] + int(FacePortraits::kFace.top),
          at[0] + int(FacePortraits::kFace.right), at[1] + int(FacePortraits::kFace.bottom)};
}

// The own character's feet stand in the middle of the field's view; the
// storyteller 3 lattice points east and south of the first point (96 and 48
// pixels), clicked at its feet's left, clear of its figure (a click on the
// figure picks it instead of walking); the talk's spot from there 1 east and
// 3 north (32 and -48).
constexpr int kOwnX = XvfbPlay::kOwnX, kOwnY = XvfbPlay::kOwnY;
const Point kTeller{"beside the storyteller", 0, kOwnX + 96 - kPointerAside - 8, kOwnY + 48 + 2, kAnyColour};
const Point kSpot{"the talk's spot", 0, kOwnX + 32 - kPointerAside, kOwnY - 48, kAnyColour};
// The choice buttons stand in a column centred on the screen: the first
// ends 2 pixels above the middle.
const Point kFirstChoice{"the first choice", 0, kOwnX - 40, kOwnY - 8, kAnyColour};

}  // namespace

namespace e2e {

void XvfbPlay::PlaySkit() {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  // A walk to the storyteller starts the skit.
  ASSERT_NO_FATAL_FAILURE(Press(kTeller, ServersGotAgain("game 66 ")));
  PointerAway();
  const Box teller = FaceSquare(SkitTeller::kTellerAt), listener = FaceSquare(SkitTeller::kListenerAt);
  const Box hair{listener.left, listener.top, listener.right, listener.top + 16};
  const auto around = [](const int16_t(&line)[2]) { return Box{line[0] - 80, line[1] - 50, line[0] + 80, line[1] + 10}; };
  const Box first = around(SkitTeller::kTellerLineAt), second = around(SkitTeller::kListenerLineAt);
  int best[4] = {};
  const bool staged = Await("the skit on the stage", [&](const Frame& frame) {
    const int seen[4] = {Count(frame, teller, Like(FacePortraits::kSkinColour)),
                         Count(frame, hair, Like(FacePortraits::kHairColour[5])),
                         Count(frame, first, BalloonColour) + Count(frame, second, BalloonColour),
                         BalloonText(frame, first) + BalloonText(frame, second)};
    for (int i = 0; i < 4; ++i) best[i] = std::max(best[i], seen[i]);
    return seen[0] >= 64 * 64 / 4 && seen[1] >= 64 * 16 / 4 && seen[2] >= 800 && seen[3] >= 40;
  });
  ASSERT_TRUE(staged) << "most seen: face " << best[0] << ", hair " << best[1] << ", balloon " << best[2]
                      << ", its text " << best[3];
  KeepFrame("skit-stage");
  ASSERT_TRUE(AwaitServers("the skit's end asked for", "game 424 "));
  ASSERT_TRUE(Await("the stage cleared", [&](const Frame& frame) {
    return Count(frame, teller, Like(FacePortraits::kSkinColour)) < 64;
  }));

  // A walk onto the spot starts the talk: its line goes to the chat log and
  // the column of choices (grey buttons) stands in the middle of the screen.
  ASSERT_NO_FATAL_FAILURE(Press(kSpot, ServersGotAgain("game 66 ")));
  PointerAway();
  const Box choices{kOwnX - 128, kOwnY - 40, kOwnX + 128, kOwnY + 40};
  const auto grey = [](uint32_t c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return std::abs(r - g) < 10 && std::abs(g - b) < 10 && r >= 150 && r <= 235;
  };
  ASSERT_TRUE(Await("the talk's choice", [&](const Frame& frame) { return XvfbPlay::Count(frame, choices, grey) >= 256 * 16; }));
  KeepFrame("skit-talk");
  // The first choice taken, the talk says its last line and reports its end.
  ASSERT_NO_FATAL_FAILURE(Press(kFirstChoice, ServersGot("game 208 ")));
}

}  // namespace e2e
