#include "XvfbPlay.h"

#include "ClientProcess.h"
#include "SampleFrameSkin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace e2e {

using zorvtest::ReadText;

namespace {

// The value printed after "name=" in the line; false when missing.
bool FieldOf(const std::string& line, const std::string& name, int* value) {
  const size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return false;
  *value = std::atoi(line.c_str() + at + name.size() + 2);
  return true;
}

// The servers' last printed walk request.
std::string LastWalk(const std::string& log) {
  const size_t at = log.rfind("game 66 ");
  if (at == std::string::npos) return {};
  return log.substr(at, log.find('\n', at) - at);
}

}  // namespace

bool XvfbPlay::Near(uint32_t colour, uint32_t rgb, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((colour >> shift) & 255) - int((rgb >> shift) & 255)) > tolerance) return false;
  return true;
}

int XvfbPlay::CountNear(const Frame& frame, const Box& box, uint32_t rgb, int tolerance) {
  return Count(frame, box, [&](uint32_t c) { return Near(c, rgb, tolerance); });
}

void XvfbPlay::EnterField() {
  ASSERT_NO_FATAL_FAILURE(LogInToSelect());
  ASSERT_NO_FATAL_FAILURE(StartIntoField());
  m_nEast = m_nSouth = 0;
}

Point XvfbPlay::Lattice(const char* what, int east, int south, int dx, int dy) const {
  return {what, 0, kOwnX + (east - m_nEast) * kStepX + dx - kPointerAside, kOwnY + (south - m_nSouth) * kStepY + dy,
          kAnyColour};
}

void XvfbPlay::WalkTo(int east, int south) {
  int aimEast = east, aimSouth = south;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string what = "the ground at " + std::to_string(east) + "," + std::to_string(south);
    ASSERT_NO_FATAL_FAILURE(Press(Lattice(what.c_str(), aimEast, aimSouth), ServersGotAgain("game 66 ")));
    PointerAway();
    int x = 0, y = 0;
    const std::string walk = LastWalk(ReadText(ServerLog()));
    ASSERT_TRUE(FieldOf(walk, "goal_x", &x) && FieldOf(walk, "goal_y", &y)) << walk;
    // The view follows the walk; once it stands, the next point is drawn where Lattice puts it.
    ASSERT_TRUE(Await("the walk to " + std::to_string(x - kFirstX) + "," + std::to_string(y - kFirstY) + " done",
                      FieldSettled()));
    m_nEast = x - kFirstX;
    m_nSouth = y - kFirstY;
    if (m_nEast == east && m_nSouth == south) return;
    std::printf("[e2e] walk to %d,%d ended at %d,%d; again\n", east, south, m_nEast, m_nSouth);
    std::fflush(stdout);
    aimEast += east - m_nEast;
    aimSouth += south - m_nSouth;
  }
  FAIL() << "step \"walk to " << east << "," << south << "\": the walks ended at " << m_nEast << "," << m_nSouth
         << "; " << LastSeen();
}

void XvfbPlay::RightClickFigure(const char* what, int east, int south, const Evidence& taken) {
  // The body's middle stands about 24 pixels above the feet.
  ASSERT_NO_FATAL_FAILURE(Press(Lattice(what, east, south, 0, -24), taken, 3));
  PointerAway();
}

void XvfbPlay::KeyUntil(const std::string& keys, const std::string& step, const Evidence& shown) {
  PointerAway();
  for (int attempt = 0; attempt < 3; ++attempt) {
    ASSERT_TRUE(window.Key(keys));
    if (WaitFor(shown, 10)) {
      std::printf("[e2e] keys %s: %s shown\n", keys.c_str(), step.c_str());
      std::fflush(stdout);
      return;
    }
  }
  FAIL() << "step \"" << step << "\": keys " << keys << " pressed three times without it; " << LastSeen();
}

size_t XvfbPlay::ServersCount(const std::string& text) const {
  const std::string log = ReadText(ServerLog());
  size_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

XvfbClient::Evidence XvfbPlay::ServersGotAgain(const std::string& text) const {
  return [this, text, before = ServersCount(text)](const Frame&) { return ServersCount(text) > before; };
}

bool XvfbPlay::CaptionRunIn(const Frame& frame, const Box& box) {
  const uint32_t captions[] = {zorvtest::kCaptionActive & 0xFFFFFF, zorvtest::kCaptionInactive & 0xFFFFFF};
  for (int y = std::max(box.top, 0); y < box.bottom && y < kHeight; ++y) {
    int run = 0;
    for (int x = std::max(box.left, 0); x < box.right && x < kWidth; ++x) {
      const uint32_t c = frame[size_t(y) * kWidth + x];
      run = Near(c, captions[0]) || Near(c, captions[1]) ? run + 1 : 0;
      if (run >= 60) return true;
    }
  }
  return false;
}

bool XvfbPlay::WindowShows(const Frame& frame, const Box& box) {
  return CaptionRunIn(frame, box) && CountNear(frame, box, zorvtest::kFrameGround & 0xFFFFFF) >= 200;
}

XvfbClient::Evidence XvfbPlay::WindowIn(const Box& box) const {
  return [box](const Frame& frame) { return WindowShows(frame, box); };
}

XvfbClient::Evidence XvfbPlay::ChangedFrom(Frame before, const Box& box, int pixels) {
  return [before = std::move(before), box, pixels](const Frame& frame) {
    int changed = 0;
    for (int y = std::max(box.top, 0); y < box.bottom && y < kHeight; ++y)
      for (int x = std::max(box.left, 0); x < box.right && x < kWidth; ++x)
        changed += !ColourNear(frame[size_t(y) * kWidth + x], before[size_t(y) * kWidth + x]);
    return changed >= pixels;
  };
}

// Steps of the windows and items programs.

bool XvfbPlay::FramedAt(const Frame& frame, const Box& place) {
  // The caption bar's middle rows, not a one-pixel line of a colour alike.
  int rows = 0;
  for (int y = place.top + 8; y < place.top + 31; ++y) rows += CaptionRunIn(frame, {place.left, y, place.right, y + 1});
  return rows >= 6 && CountNear(frame, place, zorvtest::kFrameGround & 0xFFFFFF) >= 200;
}

XvfbClient::Evidence XvfbPlay::FramedIn(const Box& place) const {
  return [place](const Frame& frame) { return FramedAt(frame, place); };
}

XvfbClient::Evidence XvfbPlay::FramedWith(const Box& place, const Evidence& content) const {
  return [place, content](const Frame& frame) { return FramedAt(frame, place) && content(frame); };
}

XvfbClient::Evidence XvfbPlay::Gone(const Box& place) const {
  return [place](const Frame& frame) { return !FramedAt(frame, place); };
}

std::vector<int> XvfbPlay::TabCaptions(const Frame& frame, const Box& strip) {
  std::vector<int> middles;
  int first = -1, last = -1;
  const auto close = [&] {
    if (first >= 0 && last - first >= 3) middles.push_back((first + last) / 2);
    first = -1;
  };
  for (int x = strip.left; x < strip.right; ++x) {
    if (Count(frame, {x, strip.top, x + 1, strip.bottom}, Ink) == 0) continue;
    if (first >= 0 && x - last > 14) close();
    if (first < 0) first = x;
    last = x;
  }
  close();
  return middles;
}

void XvfbPlay::PressTab(const char* what, const Box& strip, size_t index, const Evidence& shown) {
  PointerAway();
  std::vector<int> tabs;
  WaitFor([&](const Frame& frame) { return (tabs = TabCaptions(frame, strip)).size() > index; }, 5);
  ASSERT_GT(tabs.size(), index) << what << ": " << tabs.size() << " tab captions seen; " << LastSeen();
  ASSERT_NO_FATAL_FAILURE(PressAt(what, tabs[index], (strip.top + strip.bottom) / 2, shown));
}

void XvfbPlay::PressAt(const char* what, int x, int y, const Evidence& taken, int button) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The pointer rests on the point a moment before and during the press,
    // which is held over several of a loaded client's frames: most play
    // controls act on the release, where the client last saw the pointer.
    PointerTo(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(window.Down(button));
    const bool early = WaitFor(taken, 1);
    ASSERT_TRUE(window.Up(button));
    const bool ok = early || WaitFor(taken, 12);
    std::printf("[e2e] press %s: %s\n", what, ok ? "taken" : "not taken");
    std::fflush(stdout);
    if (ok) {
      // The last frame taken again with the pointer away, for the picture.
      PointerAway();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      WaitFor(taken, 3);
      return;
    }
    PointerAway();
  }
  FAIL() << "step \"press " << what << "\": not taken three times; " << LastSeen();
}

bool XvfbPlay::TakenAfter(const char* action, const char* what, const Evidence& taken) {
  PointerAway();
  if (!WaitFor(taken, 10)) return false;
  std::printf("[e2e] %s %s: taken\n", action, what);
  std::fflush(stdout);
  return true;
}

void XvfbPlay::DoubleClickAt(const char* what, int x, int y, const Evidence& taken) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    PointerTo(x, y);
    // The pointer rests first: the client takes the clicks where it last saw it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The client's key mapper sees a double click in its frames: a frame
    // down, one up, one down again and one up, all within the double-click
    // time (500 ms). Each state is held about a loaded client's frame; both
    // clicks come from one xdotool (more processes started between them
    // could part them by more than that time).
    CommandOutput("xdotool mousedown 1 sleep 0.12 mouseup 1 sleep 0.12 mousedown 1 sleep 0.12 mouseup 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    if (TakenAfter("double click", what, taken)) return;
  }
  FAIL() << "step \"double click " << what << "\": not taken three times; " << LastSeen();
}

void XvfbPlay::DragTo(const char* what, int fromX, int fromY, int toX, int toY, const Evidence& taken,
                      const Evidence& pressed) {
  constexpr int kSteps = 8;
  for (int attempt = 0; attempt < 3; ++attempt) {
    PointerTo(fromX, fromY);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(window.Down());
    // The client takes the press where it sees the pointer then: it stays
    // until the press shows (or a while, without such evidence).
    if (pressed) {
      WaitFor(pressed, 5);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    // Each step is held long enough for a loaded client to see it: the drag
    // begins once the pointer has left the pressed item.
    for (int step = 1; step <= kSteps; ++step) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      PointerTo(fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_TRUE(window.Up());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    if (TakenAfter("drag", what, taken)) return;
  }
  FAIL() << "step \"drag " << what << "\": not taken three times; " << LastSeen();
}

}  // namespace e2e
