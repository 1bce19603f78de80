// A new user's session on a real display: the built client and the loopback
// servers each run as a process of their own, and the test uses the client's
// window only as a user does, clicking and typing through xdotool. A screen
// counts as shown once the pixels at its click points have the colours the
// headless session checks too. Each screen is kept as artifacts/e2e-<screen>.png;
// at the end the client's log and the messages the servers recorded are read.
#include "../SessionScreens.h"
#include "XWindow.h"

#include "ClientProcess.h"
#include "SampleData.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace e2e;
using zorvtest::ReadText;
using zorvtest::WaitForText;

constexpr int kWidth = 800, kHeight = 600;

// A master server address of this run's own: the client's master port is
// fixed, so parallel runs differ in the address.
std::string MasterHost() {
  return "127.0.49." + std::to_string(1 + getpid() % 250);
}

class XvfbSession : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path program = zorvtest::BuiltProgram(fs::path("tests") / "sample" / "zorv_loopback_servers");
    ASSERT_FALSE(program.empty());
    fs::create_directories(run.Path() / "servers");
    servers = zorvtest::StartProgram(program, run.Path() / "servers", zorvtest::ClientDisplay::kNone,
                                     {"--status", "127.0.0.1:0,0", "--master", MasterHost() + ":11100", "--game",
                                      "127.0.0.1:0"});
    ASSERT_TRUE(WaitForText(ServerLog(), "game 127.0.0.1:")) << ReadText(run.Path() / "servers" / "stderr.txt");
    int udp = 0, tcp = 0;
    const std::string banner = ReadText(ServerLog());
    ASSERT_EQ(2, std::sscanf(banner.c_str(), "zorv_loopback_servers: status 127.0.0.1 udp %d tcp %d", &udp, &tcp));
    const std::string status = "127.0.0.1:" + std::to_string(udp) + "," + std::to_string(tcp);
    std::string error;
    ASSERT_TRUE(WriteSampleData(run.Path(), error, std::u16string(status.begin(), status.end()))) << error;
    // Exact colours at the click points: a 32-bit back buffer does not dither.
    run.Write("userdata/gameoption.ini", "[GameProperty]\r\nFrameBufferDepth=32\r\n");
    client = zorvtest::StartClient(run.Path(), zorvtest::ClientDisplay::kInherit);
    ASSERT_TRUE(window.Find(client));
  }
  void TearDown() override {
    if (client > 0 && waitpid(client, nullptr, WNOHANG) == 0) {
      kill(client, SIGTERM);
      zorvtest::WaitForExit(client);
    }
    if (servers > 0) {
      kill(servers, SIGTERM);
      zorvtest::WaitForExit(servers);
    }
  }

  fs::path ServerLog() const { return run.Path() / "servers" / "stdout.txt"; }
  // Waits (bounded) until every point of the screen shows its colour, keeps
  // the screen as a PNG; Return brings a moving camera to its stop.
  void AwaitScreen(const Screen& screen) {
    SCOPED_TRACE(screen.name);
    window.MoveTo(2, 2);
    std::vector<uint32_t> pixels;
    const auto shown = [&] {
      pixels = window.Pixels(kWidth, kHeight);
      if (pixels.empty()) return false;
      for (const Point& p : screen.points)
        if (!ColourNear(pixels[size_t(p.y) * kWidth + p.x], p.colour)) return false;
      return true;
    };
    bool ok = false;
    for (int i = 0; i < 300 && !(ok = shown()); ++i) {
      if (i % 10 == 9) window.Key("Return");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const fs::path shot = fs::path(ZORV_ARTIFACTS_DIR) / ("e2e-" + std::string(screen.name) + ".png");
    EXPECT_TRUE(XWindow::SavePng(window.Pixels(kWidth, kHeight), kWidth, kHeight, shot));
    ASSERT_TRUE(ok) << "not shown; kept as " << shot;
  }
  void Click(const Point& p) { ASSERT_TRUE(window.Click(p.x, p.y)) << p.what; }

  ScratchFolder run;
  pid_t servers = 0;
  pid_t client = 0;
  XWindow window;
};

TEST_F(XvfbSession, FromTheTitleThroughLoginAndMakingToTheField) {
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTitleScreen));
  Click(kTitleScreen.points[0]);
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTermsScreen));
  Click(kTermsScreen.points[0]);
  // Only OK is awaited here: the camera's Return presses would take a list
  // that fills late past its screen.
  const Screen worldOk{kWorldScreen.name, kWorldScreen.mode, kWorldScreen.frame, {kWorldScreen.points[0]}};
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(worldOk));
  Click(kWorldScreen.points[0]);

  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kLoginScreen));
  Click(kLoginScreen.points[0]);
  ASSERT_TRUE(window.Type(kAccount));
  Click(kLoginScreen.points[1]);
  ASSERT_TRUE(window.Type(kPassword));
  Click(kLoginScreen.points[2]);
  ASSERT_TRUE(WaitForText(ServerLog(), "master 32 engine login account=*** password=***"));
  ASSERT_TRUE(WaitForText(ServerLog(), "master 53 t_NNetDataClMs_CharaListReq"));

  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kSelectScreen));
  // The free slot, then Make, with time between them for a slow client to
  // take the first; again when it let a click pass.
  bool making = false;
  for (int i = 0; i < 3 && !making; ++i) {
    Click(kSelectScreen.points[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Click(kSelectScreen.points[1]);
    making = WaitForText(ServerLog(), "master 61 t_NNetDataClMs_MakeParamReq", 15);
  }
  ASSERT_TRUE(making);
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kMakeScreen));
  Click(kMakeScreen.points[0]);
  ASSERT_TRUE(window.Type(kNewName));
  Click(kMakeScreen.points[1]);
  ASSERT_TRUE(WaitForText(ServerLog(), std::string("name=\"") + kNewName + "\""));

  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kSelectScreen));
  // The new character, start, and the tutorial options' confirm; again when
  // a slow client let a click pass while the reloaded list came in.
  bool selected = false;
  for (int i = 0; i < 3 && !selected; ++i) {
    Click(kSelectScreen.points[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Click(kSelectScreen.points[2]);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Click(kTutorialScreen.points[0]);
    selected = WaitForText(ServerLog(), "master 59 t_NNetDataClMs_CharaSelectReq", 10);
  }
  ASSERT_TRUE(selected);

  // The field, kept as a picture, and a click on the ground beside the own
  // character walks it there.
  ASSERT_TRUE(WaitForText(ServerLog(), "game 51 t_NNetDataClGs_FloorConnectReq", 30));
  ASSERT_TRUE(WaitForText(ServerLog(), "game 57 t_NNetDataClGs_FirstDataReq", 30));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  window.MoveTo(2, 2);
  EXPECT_TRUE(XWindow::SavePng(window.Pixels(kWidth, kHeight), kWidth, kHeight,
                               fs::path(ZORV_ARTIFACTS_DIR) / "e2e-field.png"));
  Click({"ground", 0, 464, 300, kAnyColour});
  EXPECT_TRUE(WaitForText(ServerLog(), "game 66 ", 30));

  // Closed as a user closes it: the window's close button, then Yes.
  ASSERT_TRUE(window.Close(client));
  const int status = zorvtest::WaitForExit(client);
  client = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(std::string::npos, ReadText(run.Path() / "stderr.txt").find("Zorv_CL:")) << ReadText(run.Path() / "stderr.txt");
  const std::u16string log = zorvtest::ReadUtf16File(run.Path() / "log" / "client_0.log");
  size_t at = 0;
  for (const char16_t* line : {u"Client Initialize Completed.", u"Login Start2...", u"Login Start1...", u" log end. "}) {
    at = log.find(line, at);
    EXPECT_NE(std::u16string::npos, at) << "missing or out of order: " << std::string(line, line + std::char_traits<char16_t>::length(line));
    if (at == std::u16string::npos) at = 0;
  }
  const std::string output = ReadText(ServerLog());
  for (const char* secret : {kAccount, kPassword})
    EXPECT_EQ(std::string::npos, output.find(secret)) << "shown in the clear: " << secret;
}

}  // namespace
