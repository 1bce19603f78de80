#include "XvfbPlay.h"


#include "ClientProcess.h"
#include "SampleFrameSkin.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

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

// The code points of the UTF-8 text above ASCII.
std::set<uint32_t> WideCharacters(const std::string& text) {
  std::set<uint32_t> out;
  for (size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length && at + i < text.size(); ++i) cp = cp << 6 | (text[at + i] & 0x3F);
    if (cp >= 0x80) out.insert(cp);
    at += length;
  }
  return out;
}

// Binds each code point missing from the display's keyboard map to a key
// that has no symbol; false when the display or a free key is missing.
bool BindToSpareKeys(const std::set<uint32_t>& characters) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  int first = 0, last = 0, perCode = 0;
  XDisplayKeycodes(display, &first, &last);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
  std::vector<int> spare;
  for (int code = first; code <= last; ++code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - first) * perCode + i] == NoSymbol;
    if (empty) spare.push_back(code);
  }
  XFree(map);
  bool ok = true;
  for (uint32_t cp : characters) {
    KeySym sym = 0x1000000 | cp;
    if (XKeysymToKeycode(display, sym) != 0) continue;
    if (spare.empty()) {
      ok = false;
      break;
    }
    XChangeKeyboardMapping(display, spare.back(), 1, &sym, 1);
    spare.pop_back();
  }
  XSync(display, False);
  XCloseDisplay(display);
  return ok;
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
  if (ServersCount("game 57 t_NNetDataClGs_FirstDataReq") > 0) {
    ASSERT_NO_FATAL_FAILURE(BackToStart());
    return;
  }
  ASSERT_NO_FATAL_FAILURE(LogInToSelect());
  ASSERT_NO_FATAL_FAILURE(StartIntoField());
  m_nEast = m_nSouth = 0;
}

namespace {

// A play window a part may leave open: its place and the keys that close it
// (none: its close box, at its caption's right end).
struct PartWindow {
  const char* name;
  Box place;
  const char* keys;
  bool bag = false;  // the inventory's bag, which keeps its scrolling when closed
};
// Topmost first where they overlap; shift+Escape closes the window on top.
const PartWindow kPartWindows[] = {
    {"the item information", XvfbPlay::Place(0, 389, 320, 190), "shift+Escape"},
    {"the skill information", XvfbPlay::Place(48, 340, 308, 190), "shift+Escape"},
    {"the character information", XvfbPlay::Place(70, 200, 408, 288), "shift+Escape"},
    {"the options", XvfbPlay::Place(143, 152, 514, 296), "shift+Escape"},
    {"item synthesis", XvfbPlay::Place(100, 100, 426, 310), nullptr},
    // Its right part: the status box (42 to 192) at the top left has a caption bar too.
    {"elemental synthesis", {196, 0, 268, 360}, nullptr},
    {"the party window", XvfbPlay::Place(42, 124, 176, 175), "shift+Escape"},
    {"the inventory", kInventoryPlace, "alt+i", true},
    {"the technique window", XvfbPlay::Place(143, 600 - 344, 365, 344), "alt+t"},
    {"cooking", XvfbPlay::Place(0, 364, 420, 236), "alt+c"},
    {"the status window", XvfbPlay::Place(143, 126, 292, 440), "alt+s"},
    {"the friend window", XvfbPlay::Place(283, 87, 234, 339), "alt+f"},
    {"the macro list", XvfbPlay::Place(636, 193, 164, 306), "alt+m"},
};

// The membership card's window at the screen's corner: its caption bar over
// the system menu's first button, and none of elemental synthesis's
// parchment under it (both stand in that corner).
bool CardWindowShows(const XvfbPlay::Frame& frame) {
  const Box first{4, 10, 40, 30}, elementalBody{196, 160, 268, 340};
  return XvfbPlay::CountNear(frame, first, zorvtest::kCaptionActive & 0xFFFFFF) +
                 XvfbPlay::CountNear(frame, first, zorvtest::kCaptionInactive & 0xFFFFFF) >=
             200 &&
         XvfbPlay::CountNear(frame, elementalBody, zorvtest::kFrameGround & 0xFFFFFF) < 200;
}

}  // namespace

void XvfbPlay::BackToStart() {
  PointerAway();
  // Escape drops the target a part left: the next Tab targets afresh.
  ASSERT_TRUE(window.Key("Escape"));
  ASSERT_TRUE(Await("the field before the next part", FieldSettled()));
  // One window at a time, each closed by its own keys; those under it show
  // their caption bars once it is gone.
  for (int closed = 0; closed < 16; ++closed) {
    const PartWindow* open = nullptr;
    for (const PartWindow& part : kPartWindows)
      if (open == nullptr && !CardWindowShows(m_Last) && FramedAt(m_Last, part.place)) open = &part;
    // Back to the bag's first row before it closes: it keeps its scrolling.
    if (open != nullptr && open->bag) {
      ASSERT_NO_FATAL_FAILURE(ScrollBag(-m_nBagScrolled));
    }
    if (open != nullptr && open->keys == nullptr) {
      ASSERT_NO_FATAL_FAILURE(PressAt((std::string(open->name) + "'s close box").c_str(), open->place.right - 13,
                                      open->place.top + 11, Gone(open->place)));
    } else if (open != nullptr) {
      ASSERT_NO_FATAL_FAILURE(KeyUntil(open->keys, std::string(open->name) + " closed", Gone(open->place)));
    } else if (CardWindowShows(m_Last)) {
      ASSERT_NO_FATAL_FAILURE(KeyUntil("shift+Escape", "the card window closed",
                                       [](const Frame& frame) { return !CardWindowShows(frame); }));
    } else {
      break;
    }
    ASSERT_TRUE(Await("the field settled", FieldSettled()));
  }
  // The walks so far ended on the last goal asked for.
  const std::vector<std::pair<int, int>> goals = WalkGoals();
  if (!goals.empty()) std::tie(m_nEast, m_nSouth) = goals.back();
  if (m_nEast != 0 || m_nSouth != 0) {
    ASSERT_NO_FATAL_FAILURE(WalkTo(0, 0));
  }
}

Point XvfbPlay::Lattice(const char* what, int east, int south, int dx, int dy) const {
  return {what, 0, kOwnX + (east - m_nEast) * kStepX + dx - kPointerAside, kOwnY + (south - m_nSouth) * kStepY + dy,
          kAnyColour};
}

void XvfbPlay::WalkTo(int east, int south, const std::function<void()>& meanwhile) {
  // The lattice holds the cells' middles and corners: both coordinates even or both odd.
  ASSERT_EQ(0, (kFirstX + east + kFirstY + south) % 2) << "no lattice point at " << east << "," << south;
  int aimEast = east, aimSouth = south;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string what = "the ground at " + std::to_string(east) + "," + std::to_string(south);
    ASSERT_NO_FATAL_FAILURE(ClickGround(Lattice(what.c_str(), aimEast, aimSouth)));
    PointerAway();
    if (attempt == 0 && meanwhile) meanwhile();
    const std::vector<std::pair<int, int>> goals = WalkGoals();
    ASSERT_FALSE(goals.empty()) << "no walk request with its goal printed";
    const auto [goalEast, goalSouth] = goals.back();
    // The view follows the walk; once it stands, the next point is drawn where Lattice puts it.
    ASSERT_TRUE(Await("the walk to " + std::to_string(goalEast) + "," + std::to_string(goalSouth) + " done",
                      FieldSettled()));
    m_nEast = goalEast;
    m_nSouth = goalSouth;
    if (m_nEast == east && m_nSouth == south) return;
    std::printf("[e2e] walk to %d,%d ended at %d,%d; again\n", east, south, m_nEast, m_nSouth);
    std::fflush(stdout);
    aimEast += east - m_nEast;
    aimSouth += south - m_nSouth;
  }
  FAIL() << "step \"walk to " << east << "," << south << "\": the walks ended at " << m_nEast << "," << m_nSouth
         << "; " << LastSeen();
}

void XvfbPlay::ClickGround(const Point& point) {
  const Point at = PointerAt(point);
  for (int attempt = 0; attempt < 3; ++attempt) {
    PointerTo(at.x, at.y);
    const Evidence walked = ServersGotAgain("game 66 ");
    ASSERT_TRUE(window.Down());
    // The servers' printout, not the screen, is watched: it shows the request at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    bool ok = walked({});
    for (; !ok && std::chrono::steady_clock::now() < deadline; ok = walked({}))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(window.Up());
    std::printf("[e2e] click %s: %s\n", point.what, ok ? "walk asked for" : "no walk");
    std::fflush(stdout);
    if (ok) return;
  }
  FAIL() << "step \"click " << point.what << "\": no walk request after three clicks; " << LastSeen();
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
      std::printf("[e2e] keys %s: %s shown (press %d)\n", keys.c_str(), step.c_str(), attempt + 1);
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

// The effects part

std::vector<std::pair<int, int>> XvfbPlay::WalkGoals() const {
  const std::string log = ReadText(ServerLog());
  std::vector<std::pair<int, int>> goals;
  for (size_t at = log.find("game 66 "); at != std::string::npos; at = log.find("game 66 ", at + 1)) {
    int x = 0, y = 0;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    if (FieldOf(line, "goal_x", &x) && FieldOf(line, "goal_y", &y)) goals.emplace_back(x - kFirstX, y - kFirstY);
  }
  return goals;
}

// the chat part

void XvfbPlay::TypeText(const std::string& text, const Box& box) {
  ASSERT_TRUE(BindToSpareKeys(WideCharacters(text))) << "no spare keys for " << text;
  // The client takes the new keyboard map before the keys come.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (size_t at = 0; at < text.size();) {
    const bool wide = (text[at] & 0x80) != 0;
    size_t end = at;
    while (end < text.size() && ((text[end] & 0x80) != 0) == wide) ++end;
    ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
    const std::string run = text.substr(at, end - at);
    ASSERT_TRUE(window.Type(run));
    ASSERT_TRUE(WaitFor(ChangedFrom(m_Last, box, 2), 10)) << "\"" << run << "\" not shown; " << LastSeen();
    at = end;
  }
}

// Steps first needed by the shop part.

void XvfbPlay::ClickOnce(const Point& point, const Evidence& taken) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    PointerTo(point.x + kPointerAside, point.y);
    ASSERT_TRUE(window.Down());
    ASSERT_TRUE(window.Up());
    const bool ok = WaitFor(taken, 15);
    PointerAway();
    std::printf("[e2e] click %s: %s\n", point.what, ok ? "taken" : "not taken");
    std::fflush(stdout);
    if (ok) return;
  }
  FAIL() << "step \"click " << point.what << "\": not taken three times; " << LastSeen();
}

// The shop and trade parts

void XvfbPlay::CheckTargeted(const char* what, uint64_t id, int east, int south, const Evidence& opened) {
  // Anew: an earlier part's Tab may have targeted the townsman before.
  const Evidence targeted = ServersGotAgain("target_id=" + std::to_string(id) + " ");
  PointerAway();
  for (int press = 0; press < 8 && !WaitFor(targeted, 3); ++press) ASSERT_TRUE(window.Key("Tab"));
  ASSERT_TRUE(Await(std::string(what) + " targeted", targeted, 10));
  const Evidence checked = ServersGotAgain("checked_id=" + std::to_string(id) + " ");
  ASSERT_NO_FATAL_FAILURE(ClickOnce(Lattice(what, east, south, 0, -24),
                                    [&](const Frame& frame) { return checked(frame) && opened(frame); }));
}

// Items in the bag

bool XvfbPlay::IconIn(const Frame& frame, const Box& cell, const IconLook& look) {
  for (const IconLook::Colour& colour : look.colours)
    if (colour.least > 0 && CountNear(frame, cell, colour.rgb, 24) < colour.least) return false;
  return true;
}

Box XvfbPlay::BagCellBox(int column, int row) {
  const play::Offset middle = play::BagCell(column, row);
  const int x = play::kInventoryX + middle.x, y = play::kInventoryY + middle.y;
  return {x - 18, y - 18, x + 18, y + 18};
}

void XvfbPlay::ScrollBag(int rows) {
  const play::Offset arrow = rows < 0 ? play::kBagUp : play::kBagDown;
  const Box shown{BagCellBox(0, 0).left, BagCellBox(0, 0).top, BagCellBox(play::kBagColumns - 1, 1).right,
                  BagCellBox(play::kBagColumns - 1, 1).bottom};
  for (int row = 0; row < std::abs(rows); ++row) {
    ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
    ASSERT_NO_FATAL_FAILURE(PressAt(rows < 0 ? "the bag's up arrow" : "the bag's down arrow",
                                    play::kInventoryX + arrow.x, play::kInventoryY + arrow.y,
                                    ChangedFrom(m_Last, shown, 100)));
    m_nBagScrolled += rows < 0 ? -1 : 1;
  }
}

Point XvfbPlay::InBag(const IconLook& look, int nth) {
  const auto found = [&](const Frame& frame) {
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < play::kBagRowsShown; ++row)
      for (int column = 0; column < play::kBagColumns; ++column)
        if (IconIn(frame, BagCellBox(column, row), look)) cells.emplace_back(column, row);
    return cells;
  };
  // A scroll that failed ends the search (the failure is the test's already).
  const auto failures = [] {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  };
  const int before = failures();
  // The items before the bag's shown rows are counted from its first row.
  if (m_nBagScrolled > 0) ScrollBag(-m_nBagScrolled);
  std::vector<std::pair<int, int>> seen;
  for (int scrolled = 0; scrolled < 4 && failures() == before; ++scrolled) {
    if (scrolled > 0) ScrollBag(1);
    PointerAway();
    WaitFor([&](const Frame& frame) { return found(frame).size() > size_t(nth) - seen.size(); }, 3);
    // The rows seen before the scroll counted once: the first shown row now was the second.
    for (const auto& [column, row] : found(m_Last))
      if (scrolled == 0 || row == play::kBagRowsShown - 1) seen.emplace_back(column, row + m_nBagScrolled);
    if (seen.size() > size_t(nth)) {
      const Box cell = BagCellBox(seen[nth].first, seen[nth].second - m_nBagScrolled);
      std::printf("[e2e] %s in the bag's cell %d of row %d\n", look.name, seen[nth].first, seen[nth].second);
      std::fflush(stdout);
      return {look.name, 0, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, kAnyColour};
    }
  }
  ADD_FAILURE() << "step \"" << look.name << " in the bag\": " << seen.size() << " such icons seen, item "
                << nth + 1 << " looked for; " << LastSeen();
  return {look.name, 0, -1, -1, kAnyColour};
}

void XvfbPlay::DragFromBag(const char* what, const IconLook& look, int nth, int toX, int toY, const Evidence& taken) {
  const Point from = InBag(look, nth);
  ASSERT_GE(from.x, 0);
  ASSERT_NO_FATAL_FAILURE(DragTo(what, from.x, from.y, toX, toY, taken));
}

}  // namespace e2e
