// The built client and the loopback servers, each a process of its own, on
// the virtual display, used only as a user uses them: xdotool's pointer and
// keyboard on the client's window. A loaded machine slows the client down,
// so every step waits (bounded) for evidence that the client got where the
// step needs it: the screen's colours at its points, a button's pressed face,
// the servers' printout of a message, a line of the client's log. A press is
// held until the client shows it took it, and pressed again only when that
// evidence is missing at the bound (released away from the control first, so
// that the lost press clicks nothing); the pointer stays on the control
// until the release is taken too. A step that times out fails naming
// itself and what was last seen, and keeps the last frame it saw.
#pragma once

#include "../SessionScreens.h"
#include "XWindow.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

class XvfbClient : public ::testing::Test {
 public:
  static constexpr int kWidth = 800, kHeight = 600;
  using Frame = std::vector<uint32_t>;  // 0xRRGGBB by row
  using Evidence = std::function<bool(const Frame&)>;

  static bool ColourAt(const Frame& frame, const Point& point, uint32_t colour);

 protected:

  void SetUp() override;
  void TearDown() override;
  // The servers' banner printed; false when they ended without it (reaped
  // then) or at the bound.
  bool ServersListening();

  // Polls the window's frames until the evidence holds; false at the bound.
  bool WaitFor(const Evidence& seen, int boundSeconds);
  // As WaitFor, and a time-out fails the test naming the step.
  bool Await(const std::string& step, const Evidence& seen, int boundSeconds = 60);
  bool AwaitServers(const std::string& step, const std::string& text, int boundSeconds = 60);
  bool AwaitClientLog(const std::string& step, const std::u16string& text, int boundSeconds = 60);
  // The servers' printout holds the text.
  Evidence ServersGot(const std::string& text) const;
  static bool Shows(const Frame& frame, const Screen& screen);
  // The screen's points show their colours (the pointer away from them); the
  // screen is kept as artifacts/<prefix><name>.png. The title's logos, movie
  // and camera pan are skipped by clicks on the scene, where no control lies.
  void AwaitScreen(const Screen& screen);
  // The press (1 left, 3 right button) held at the point until `taken`
  // shows the client took it.
  void Press(const Point& point, const Evidence& taken, int button = 1);
  // A plain button: hovered, pressed and released, each seen on its face.
  void PressButton(const Point& point);
  // The button on the screen clicked until the outcome shows (bounded);
  // clicked again only while, 12 s after a click, the outcome is missing and
  // the screen still shows as it was.
  void Click(const Screen& on, const Point& point, const Evidence& outcome);
  // An edit box clicked and the text typed until it shows (wiped and typed
  // again when it does not).
  void EnterText(const Point& point, const std::string& text);
  // From the title through the terms, world list and login to the character select.
  void LogInToSelect();
  // From the select screen, its chosen character started (through the
  // tutorial options when they come, `tutorial` set then) into the field,
  // drawn and settled.
  void StartIntoField(bool* tutorial = nullptr);
  // The field's upper left quarter (where no one walks) drawn in several
  // colours and the same for a second: the fade-in is over.
  Evidence FieldSettled();
  // Closed as a user closes it: the close button, then Yes. It ends with
  // code 0, no complaint on standard error and the log's end line.
  void CloseAndExpectCleanEnd();

  void KeepFrame(const std::string& name);
  void PointerTo(int x, int y);
  void PointerAway() { PointerTo(2, 2); }

  std::filesystem::path ServerLog() const { return run.Path() / "servers" / "stdout.txt"; }
  std::u16string ClientLog() const;
  std::string LastSeen() const;

  // The screenshots' names begin with it.
  std::string m_ShotPrefix = "e2e-";
  ScratchFolder run;
  pid_t servers = 0;
  pid_t client = 0;
  XWindow window;
  Frame m_Last;
};

}  // namespace e2e
