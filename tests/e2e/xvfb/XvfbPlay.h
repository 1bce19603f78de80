// Steps of play in the sample town on a real display, shared by the play
// programs (XvfbClient.h): into the field with a listed character, walks to
// lattice points given from the first point, clicks on the figures standing
// there, window keys, and evidence that a play window shows (its caption bar
// and parchment in the sample frame skin).
#pragma once

#include "XvfbClient.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct Box {
  int left, top, right, bottom;  // right and bottom excluded
};

class XvfbPlay : public XvfbClient {
 public:
  // Pixels of the box (cut to the screen) for which `is` holds.
  template <class Is>
  static int Count(const Frame& frame, const Box& box, Is is);
  // Within `tolerance` on each channel of 0xRRGGBB.
  static bool Near(uint32_t colour, uint32_t rgb, int tolerance = 12);
  static int CountNear(const Frame& frame, const Box& box, uint32_t rgb, int tolerance = 12);

  // The own character's feet stand in the middle of the field's view; a
  // lattice point east is 32 pixels right, one south 16 pixels down.
  static constexpr int kOwnX = 400, kOwnY = 300, kStepX = 32, kStepY = 16;
  // The first point of the sample floor (the crossing).
  static constexpr int kFirstX = 24, kFirstY = 16;

 protected:

  // From the title into the field with the first listed character.
  void EnterField();
  // The screen point of a lattice point given from the first point, `dx`
  // and `dy` pixels aside, as the view stands now.
  Point Lattice(const char* what, int east, int south, int dx = 0, int dy = 0) const;
  // A click on the ground there (a lattice point: east + south even),
  // repeated (corrected by the cells it missed)
  // until the game server has a walk request to that point; then the walk
  // and the view's following are waited out. `meanwhile`, when given, runs
  // once the first request is in, while the character walks.
  void WalkTo(int east, int south, const std::function<void()>& meanwhile = {});
  // A click on the ground at the point, released as soon as the game
  // server has a walk request: a press held past the walk's end walks on
  // towards the pointer, which the view's following has moved on.
  void ClickGround(const Point& point);
  // A right click on the figure standing on the lattice point (on its
  // body, above the feet) until `taken` holds.
  void RightClickFigure(const char* what, int east, int south, const Evidence& taken);
  // xdotool key names pressed on the window (the pointer away) until the
  // evidence holds; pressed again every 10 s at most three times.
  void KeyUntil(const std::string& keys, const std::string& step, const Evidence& shown);

  // How often the servers printed the text so far.
  size_t ServersCount(const std::string& text) const;
  // The servers print the text once more than now.
  Evidence ServersGotAgain(const std::string& text) const;
  // A play window stands over the box: the frame skin's caption bar colours
  // over at least a 60-pixel run of one row, and parchment in the box.
  static bool WindowShows(const Frame& frame, const Box& box);
  Evidence WindowIn(const Box& box) const;
  // The box differs from the frame `before` in at least `pixels` pixels.
  static Evidence ChangedFrom(Frame before, const Box& box, int pixels);

  // XvfbChatTest: the text typed (xdotool) into the edit box shown in the
  // box, its characters outside the keyboard map bound to spare keys first
  // (xdotool would bind each to one scratch key in turn, and a client that
  // reads a key late would see the binding of a later character). Runs of
  // plain and of wide characters are typed one after the other, each once
  // the box showed the last: the client takes a wide character's input
  // method result ahead of plain characters still queued.
  void TypeText(const std::string& text, const Box& box);

  // Steps first needed by XvfbTownTest.
  // A left click released at once (a held button on the field keeps
  // walking), repeated until `taken` holds (three tries); the pointer then away.
  void ClickOnce(const Point& point, const Evidence& taken);

  // The lattice point the own character walked to last.
  int m_nEast = 0, m_nSouth = 0;

  // XvfbEffectsTest: the goals of the walk requests the servers printed so
  // far, in order, as lattice points from the first point (east, south).
  std::vector<std::pair<int, int>> WalkGoals() const;
};

template <class Is>
int XvfbPlay::Count(const Frame& frame, const Box& box, Is is) {
  int n = 0;
  for (int y = box.top < 0 ? 0 : box.top; y < box.bottom && y < kHeight; ++y)
    for (int x = box.left < 0 ? 0 : box.left; x < box.right && x < kWidth; ++x)
      n += is(frame[size_t(y) * kWidth + x]) ? 1 : 0;
  return n;
}

}  // namespace e2e
