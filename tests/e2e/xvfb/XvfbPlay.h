// Steps of play in the sample town on a real display, shared by the parts of
// the session (XvfbClient.h): into the field with a listed character, walks to
// lattice points given from the first point, clicks on the figures standing
// there, window keys, and evidence that a play window shows (its caption bar
// and parchment in the sample frame skin).
#pragma once

#include "../PlayWindowPoints.h"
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

  // From the title into the field with the first listed character; when
  // already there, back to the first point with the play windows closed.
  void EnterField();
  // Back on the first point, the windows a part leaves open closed (each by
  // its own key or button), the field settled.
  void BackToStart();

  // The parts of the session, each played from the first point in the field
  // (defined in XvfbPlay<Part>.cpp).
 public:
  void PlayBattle();
  void PlayChat();
  void PlayCraft();
  void PlayEffects();
  void PlayItems();
  void PlayPasserBy();
  void PlaySkit();
  void PlaySocial();
  void PlayStatus();
  void PlayTown();
  void PlayTrade();
  void PlayWindows();

 protected:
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
  Evidence WindowIn(const Box& box) const;

 public:
  // A play window stands over the box: the frame skin's caption bar colours
  // over at least a 60-pixel run of one row, and parchment in the box.
  static bool WindowShows(const Frame& frame, const Box& box);
  // The frame skin's caption bar colours over at least a 60-pixel run of one row of the box.
  static bool CaptionRunIn(const Frame& frame, const Box& box);
  // The box differs from the frame `before` in at least `pixels` pixels.
  static Evidence ChangedFrom(Frame before, const Box& box, int pixels);

 protected:

  // The chat part: the text typed (xdotool) into the edit box shown in the
  // box, its characters outside the keyboard map bound to spare keys first
  // (xdotool would bind each to one scratch key in turn, and a client that
  // reads a key late would see the binding of a later character). Runs of
  // plain and of wide characters are typed one after the other, each once
  // the box showed the last: the client takes a wide character's input
  // method result ahead of plain characters still queued.
  void TypeText(const std::string& text, const Box& box);

  // Steps first needed by the shop part.
  // A left click released at once (a held button on the field keeps
  // walking), repeated until `taken` holds (three tries); the pointer then away.
  void ClickOnce(const Point& point, const Evidence& taken);

  // The lattice point the own character walked to last.
  int m_nEast = 0, m_nSouth = 0;

  // Steps of the windows and items parts.
 public:
  // A window's place, as the UI manager creates it (x, y, width, height).
  static constexpr Box Place(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  // The client area of a framed window with a caption: 8-pixel borders and a 23-pixel caption.
  static constexpr Box ClientOf(const Box& place) { return {place.left + 8, place.top + 31, place.right - 8, place.bottom - 8}; }
  // WindowShows with the caption bar looked for in its own rows of the place
  // (under the 8-pixel border, 23 high): text and table lines in the caption
  // colours elsewhere in a window do not count.
  static bool FramedAt(const Frame& frame, const Box& place);
  Evidence FramedIn(const Box& place) const;
  // The window framed at its place with the evidence of its content; gone from it.
  Evidence FramedWith(const Box& place, const Evidence& content) const;
  Evidence Gone(const Box& place) const;
  // The box w x h at (x, y) of the client area of the framed window's place.
  static constexpr Box Inside(const Box& place, int x, int y, int w, int h) {
    return {ClientOf(place).left + x, ClientOf(place).top + y, ClientOf(place).left + x + w, ClientOf(place).top + y + h};
  }
  // Every channel below half: text ink on the parchment.
  static bool Ink(uint32_t c) { return ((c >> 16) & 255) < 128 && ((c >> 8) & 255) < 128 && (c & 255) < 128; }
  // The middles of the captions along a tab strip, left to right: runs of
  // columns holding ink, apart by more than 14 pixels and at least 4 wide
  // (a caption's characters stand closer; a lone dot is no caption).
  static std::vector<int> TabCaptions(const Frame& frame, const Box& strip);

 protected:
  // A press on the screen point itself, held a second (or until `taken`
  // holds), again until `taken` holds; the pointer then goes away.
  void PressAt(const char* what, int x, int y, const Evidence& taken, int button = 1);
  // Two left clicks at the point in quick succession, again until `taken` holds.
  void DoubleClickAt(const char* what, int x, int y, const Evidence& taken);
  // The left button pressed at one point (held there until `pressed`
  // holds, when given), moved in steps to the other and released there,
  // again until `taken` holds.
  void DragTo(const char* what, int fromX, int fromY, int toX, int toY, const Evidence& taken,
              const Evidence& pressed = {});
  // The tab of that index along the strip (read from a settled frame)
  // pressed until `shown` holds.
  void PressTab(const char* what, const Box& strip, size_t index, const Evidence& shown);
  // The pointer away, `taken` awaited a while; said when it holds.
  bool TakenAfter(const char* action, const char* what, const Evidence& taken);
  // The effects part: the goals of the walk requests the servers printed so
  // far, in order, as lattice points from the first point (east, south).
  std::vector<std::pair<int, int>> WalkGoals() const;

  // Steps of the shop and trade parts.
  // Tab turns the target through the figures in view, nearest first, until
  // the servers have the target request for the townsman `id`; a left click
  // on it (its body, 24 pixels above the feet of the lattice point) then
  // asks to check it, again until the check request is on the wire and
  // `opened` holds.
  void CheckTargeted(const char* what, uint64_t id, int east, int south, const Evidence& opened);

  // The field after a battle: no command panel, no battle ground, settled (XvfbPlayBattle).
  Evidence FieldAgain();
  // Return opens the chat input (XvfbPlayChat).
  void OpenChatInput();
  // The line typed into the opened chat input and sent with Return (XvfbPlayChat).
  void SayLine(const std::string& line);

  // The passer-by's steps (XvfbPlayPasserBy): its menu's left edge and rows.
  int OpenPlayerMenu(int* rows);
  void Choose(const char* what, int row, const Evidence& taken, const char* keep = nullptr);
  void KeepSettled(const std::string& name);
  void AwaitPartyAndHideIt(const std::string& name);

  // A synthesis asked for and confirmed (XvfbPlayCraft).
  void Synthesize(const char* what, const std::string& shot, const Box& place, const Box& button,
                  const std::string& request);

  // The shop's steps (XvfbPlayTown).
  void IntoBasket(const char* what, int row, const Evidence& shown);
  void Execute(const char* what, const std::string& request);

  // Items in the open inventory's bag, told by their icons.
 public:
  // An item's icon as the sample paints it: at least `least` pixels near
  // each of its colours (0xRRGGBB) in the cell.
  struct IconLook {
    const char* name;
    struct Colour {
      uint32_t rgb;
      int least;
    } colours[3];
  };
  static bool IconIn(const Frame& frame, const Box& cell, const IconLook& look);
  // The bag's cell shown at that column and row of the open inventory.
  static Box BagCellBox(int column, int row);

 protected:
  // The middle of the bag's cell holding the `nth` item (from 0, in the
  // bag's order) that looks so, the bag scrolled a row at a time until the
  // cell shows; none found fails the test and answers (-1, -1).
  Point InBag(const IconLook& look, int nth = 0);
  // That item dragged from the bag to the point until `taken` holds.
  void DragFromBag(const char* what, const IconLook& look, int nth, int toX, int toY, const Evidence& taken);
  // The open inventory's bag scrolled by rows (up when negative).
  void ScrollBag(int rows);
  // The bag's rows scrolled out of sight above, by InBag.
  int m_nBagScrolled = 0;
};

// The inventory where the UI manager creates it.
inline constexpr Box kInventoryPlace =
    XvfbPlay::Place(play::kInventoryX, play::kInventoryY, play::kInventoryW, play::kInventoryH);

// The sample items' icons (by their painted colours), each told from the
// others in the bag: the ring and the rune shard alone look alike.
namespace icons {
inline constexpr XvfbPlay::IconLook kSword{"the sword", {{0xD8DCE4, 40}, {0xC89830, 12}, {0, 0}}};
inline constexpr XvfbPlay::IconLook kRing{"the ring", {{0xC8CCD8, 100}, {0x3070E0, 20}, {0, 0}}};
inline constexpr XvfbPlay::IconLook kRuneBlade{"the rune blade", {{0x9CB0D0, 30}, {0x40E0F0, 2}, {0, 0}}};
inline constexpr XvfbPlay::IconLook kPotion{"the potions", {{0xB8E0F0, 30}, {0x30B050, 60}, {0, 0}}};
inline constexpr XvfbPlay::IconLook kCard{"the membership card", {{0xF0E8D0, 100}, {0x3060A0, 30}, {0xC03030, 20}}};
}  // namespace icons

template <class Is>
int XvfbPlay::Count(const Frame& frame, const Box& box, Is is) {
  int n = 0;
  for (int y = box.top < 0 ? 0 : box.top; y < box.bottom && y < kHeight; ++y)
    for (int x = box.left < 0 ? 0 : box.left; x < box.right && x < kWidth; ++x)
      n += is(frame[size_t(y) * kWidth + x]) ? 1 : 0;
  return n;
}

}  // namespace e2e
