#include "XvfbClient.h"

#include "ClientProcess.h"
#include "SampleData.h"

#include <Bas_GNStr.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <set>
#include <csignal>
#include <cstdio>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zorvtest::ReadText;

namespace {

// Its own master server address: the client's master port is fixed, so
// parallel runs differ in the address; a later attempt moves past one that
// another run holds.
std::string MasterHost(int attempt) {
  return "127.0.49." + std::to_string(1 + (getpid() + 53 * attempt) % 250);
}

// A click the client took changes its screen within a few of its steps.
constexpr int kOutcomeSeconds = 12;

std::string TestName() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return "(nothing)";
  const size_t start = text.find_last_of('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
}

// The rectangle of the edit box's own colour about the point, scanned along
// the point's row and column while the box is empty, and no farther than a
// box's half width and half height (a box without a frame shows the backdrop).
struct Box {
  int left, top, right, bottom;  // inclusive
};

Box BoxAbout(const std::vector<uint32_t>& frame, int width, const Point& point) {
  constexpr int kHalfWidth = 100, kHalfHeight = 10;
  const auto same = [&](int x, int y) { return ColourNear(frame[size_t(y) * width + x], point.colour); };
  Box box{point.x, point.y, point.x, point.y};
  while (box.left > point.x - kHalfWidth && same(box.left - 1, point.y)) --box.left;
  while (box.right < point.x + kHalfWidth && same(box.right + 1, point.y)) ++box.right;
  while (box.top > point.y - kHalfHeight && same(point.x, box.top - 1)) --box.top;
  while (box.bottom < point.y + kHalfHeight && same(point.x, box.bottom + 1)) ++box.bottom;
  return box;
}

// Columns of the box holding something other than its colour (a caret, text).
int MarkedColumns(const std::vector<uint32_t>& frame, int width, const Box& box, uint32_t colour) {
  int columns = 0;
  for (int x = box.left; x <= box.right; ++x)
    for (int y = box.top; y <= box.bottom; ++y)
      if (!ColourNear(frame[size_t(y) * width + x], colour)) {
        ++columns;
        break;
      }
  return columns;
}

}  // namespace

void XvfbClient::SetUp() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path program = zorvtest::BuiltProgram(fs::path("tests") / "sample" / "zorv_loopback_servers");
  ASSERT_FALSE(program.empty());
  fs::create_directories(run.Path() / "servers");
  for (int attempt = 0;; ++attempt) {
    servers = zorvtest::StartProgram(program, run.Path() / "servers", zorvtest::ClientDisplay::kNone,
                                     {"--status", "127.0.0.1:0,0", "--master", MasterHost(attempt) + ":11100",
                                      "--game", "127.0.0.1:0"});
    if (ServersListening()) break;
    const std::string error = ReadText(run.Path() / "servers" / "stderr.txt");
    ASSERT_TRUE(servers == 0 && attempt < 4 && error.find("another copy") != std::string::npos) << error;
  }
  int udp = 0, tcp = 0;
  const std::string banner = ReadText(ServerLog());
  ASSERT_EQ(2, std::sscanf(banner.c_str(), "zorv_loopback_servers: status 127.0.0.1 udp %d tcp %d", &udp, &tcp));
  const std::string status = "127.0.0.1:" + std::to_string(udp) + "," + std::to_string(tcp);
  std::string error;
  ASSERT_TRUE(WriteSampleData(run.Path(), error, std::u16string(status.begin(), status.end()))) << error;
  // Exact colours at the points: a 32-bit back buffer does not dither.
  run.Write("userdata/gameoption.ini", "[GameProperty]\r\nFrameBufferDepth=32\r\n");
  client = zorvtest::StartClient(run.Path(), zorvtest::ClientDisplay::kInherit);
  ASSERT_TRUE(window.Find(client)) << "the client's window did not show; " << LastSeen();
}

bool XvfbClient::ServersListening() {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < deadline) {
    if (ReadText(ServerLog()).find("game 127.0.0.1:") != std::string::npos) return true;
    if (waitpid(servers, nullptr, WNOHANG) == servers) {
      servers = 0;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void XvfbClient::TearDown() {
  const fs::path artifacts(ZORV_ARTIFACTS_DIR);
  if (HasFailure()) {
    // What the client and the servers said, beside the last frame.
    fs::create_directories(artifacts);
    std::error_code ignored;
    fs::copy_file(run.Path() / "log" / "client_0.log", artifacts / ("e2e-" + TestName() + "-client.log"),
                  fs::copy_options::overwrite_existing, ignored);
    fs::copy_file(ServerLog(), artifacts / ("e2e-" + TestName() + "-servers.txt"),
                  fs::copy_options::overwrite_existing, ignored);
  }
  window.Up();
  if (client > 0 && waitpid(client, nullptr, WNOHANG) == 0) {
    kill(client, SIGTERM);
    zorvtest::WaitForExit(client);
  }
  if (servers > 0 && waitpid(servers, nullptr, WNOHANG) == 0) {
    kill(servers, SIGTERM);
    zorvtest::WaitForExit(servers);
  }
}

bool XvfbClient::WaitFor(const Evidence& seen, int boundSeconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(boundSeconds);
  for (;;) {
    m_Last = window.Pixels(kWidth, kHeight);
    if (!m_Last.empty() && seen(m_Last)) return true;
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
}

bool XvfbClient::Await(const std::string& step, const Evidence& seen, int boundSeconds) {
  const Clock::time_point start = Clock::now();
  if (WaitFor(seen, boundSeconds)) {
    // The steps' times show in the test's output: what a loaded machine costs.
    std::printf("[e2e] %s: %.1f s\n", step.c_str(), std::chrono::duration<double>(Clock::now() - start).count());
    std::fflush(stdout);
    return true;
  }
  ADD_FAILURE() << "step \"" << step << "\": not seen within " << boundSeconds << " s; " << LastSeen();
  return false;
}

XvfbClient::Evidence XvfbClient::ServersGot(const std::string& text) const {
  return [this, text](const Frame&) { return ReadText(ServerLog()).find(text) != std::string::npos; };
}

bool XvfbClient::AwaitServers(const std::string& step, const std::string& text, int boundSeconds) {
  return Await(step, ServersGot(text), boundSeconds);
}

bool XvfbClient::AwaitClientLog(const std::string& step, const std::u16string& text, int boundSeconds) {
  return Await(step, [&](const Frame&) { return ClientLog().find(text) != std::u16string::npos; }, boundSeconds);
}

std::u16string XvfbClient::ClientLog() const {
  return zorvtest::ReadUtf16File(run.Path() / "log" / "client_0.log");
}

std::string XvfbClient::LastSeen() const {
  const fs::path shot = fs::path(ZORV_ARTIFACTS_DIR) / ("e2e-" + TestName() + "-last.png");
  const bool kept = XWindow::SavePng(m_Last, kWidth, kHeight, shot);
  std::u16string log = ClientLog();
  if (!log.empty() && log[0] == u'\xFEFF') log.erase(0, 1);
  return "last frame " + (kept ? "kept as " + shot.string() : std::string("not read")) +
         "; the servers' last line: " + LastLine(ReadText(ServerLog())) +
         "; the client log's last line: " + LastLine(qvk::NToUtf8String(log.c_str())) +
         "; the client's standard error: " + LastLine(ReadText(run.Path() / "stderr.txt")) +
         "; the servers' standard error: " + ReadText(run.Path() / "servers" / "stderr.txt").substr(0, 4000);
}

void XvfbClient::KeepFrame(const std::string& name) {
  EXPECT_TRUE(XWindow::SavePng(m_Last, kWidth, kHeight, fs::path(ZORV_ARTIFACTS_DIR) / (m_ShotPrefix + name + ".png")));
}

bool XvfbClient::ColourAt(const Frame& frame, const Point& point, uint32_t colour) {
  return ColourNear(frame[size_t(point.y) * kWidth + point.x], colour);
}

void XvfbClient::PointerTo(int x, int y) {
  ASSERT_TRUE(window.MoveTo(x, y));
}

bool XvfbClient::Shows(const Frame& frame, const Screen& screen) {
  for (const Point& p : screen.points)
    if (!ColourAt(frame, p, p.colour)) return false;
  return true;
}

void XvfbClient::AwaitScreen(const Screen& screen) {
  PointerAway();
  const bool title = &screen == &kTitleScreen;
  Clock::time_point nextSkip = Clock::now() + std::chrono::seconds(2);
  const bool shown = Await(
      std::string("the ") + screen.name + " screen",
      [&](const Frame& frame) {
        if (Shows(frame, screen)) return true;
        // The title's logos, movie and pan skipped by a click on the scene,
        // where no control lies; the camera of the other screens moves on its own.
        if (title && Clock::now() > nextSkip) {
          window.MoveTo(400, 200);
          window.Down();
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          window.Up();
          window.MoveTo(2, 2);
          nextSkip = Clock::now() + std::chrono::seconds(2);
        }
        return false;
      },
      120);
  KeepFrame(screen.name);
  ASSERT_TRUE(shown);
}

void XvfbClient::Press(const Point& point, const Evidence& taken, int button) {
  const Point at = PointerAt(point);
  for (int attempt = 0; attempt < 3; ++attempt) {
    PointerTo(at.x, at.y);
    ASSERT_TRUE(window.Down(button));
    const Clock::time_point start = Clock::now();
    // Some controls act on the press, others on the release; the pointer
    // stays on the control until the client shows either (it reads the
    // pointer's place when it takes the release, which may be a second later).
    bool ok = WaitFor(taken, 8);
    ASSERT_TRUE(window.Up(button));
    ok = ok || WaitFor(taken, kOutcomeSeconds);
    std::printf("[e2e] press %s: %s after %.1f s\n", point.what, ok ? "taken" : "not taken",
                std::chrono::duration<double>(Clock::now() - start).count());
    std::fflush(stdout);
    if (ok) return;
  }
  FAIL() << "step \"press " << point.what << "\": the client did not take the press three times; " << LastSeen();
}

void XvfbClient::PressButton(const Point& point) {
  const Point at = PointerAt(point);
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Hovered first: the client has the pointer over the button before the press.
    PointerTo(at.x, at.y);
    ASSERT_TRUE(Await(std::string("hover over ") + point.what,
                      [&](const Frame& frame) { return ColourAt(frame, point, kFaceHovered); }, 30));
    ASSERT_TRUE(window.Down());
    const bool pressed = WaitFor([&](const Frame& frame) { return ColourAt(frame, point, kFacePressed); }, 20);
    std::printf("[e2e] press %s: %s\n", point.what, pressed ? "taken" : "not taken");
    std::fflush(stdout);
    if (!pressed) PointerAway();  // released away from the button, the lost press clicks nothing
    ASSERT_TRUE(window.Up());
    if (!pressed) continue;
    // The pointer stays on the button until its pressed face is gone: the
    // client reads the pointer's place when it takes the release.
    WaitFor([&](const Frame& frame) { return !ColourAt(frame, point, kFacePressed); }, 20);
    return;
  }
  FAIL() << "step \"press " << point.what << "\": the client did not take the press three times; " << LastSeen();
}

void XvfbClient::Click(const Screen& on, const Point& point, const Evidence& outcome) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    ASSERT_NO_FATAL_FAILURE(PressButton(point));
    PointerAway();
    bool stayed = false;
    if (WaitFor(
            [&](const Frame& frame) {
              stayed = Shows(frame, on);
              return outcome(frame);
            },
            kOutcomeSeconds))
      return;
    if (!stayed) break;  // on its way: no second click
    std::printf("[e2e] click %s: no outcome within %d s and the %s screen unchanged, again\n", point.what,
                kOutcomeSeconds, on.name);
    std::fflush(stdout);
  }
  ASSERT_TRUE(Await(std::string("the outcome of ") + point.what, outcome, 120));
}

void XvfbClient::EnterText(const Point& point, const std::string& text) {
  PointerAway();
  ASSERT_TRUE(WaitFor([&](const Frame& frame) { return ColourAt(frame, point, point.colour); }, 30));
  const Box box = BoxAbout(m_Last, kWidth, point);
  ASSERT_LE(MarkedColumns(m_Last, kWidth, box, point.colour), 2) << point.what << " is not empty";
  // A caret is a column or two; the text is wider.
  const auto typed = [&](const Frame& frame) { return MarkedColumns(frame, kWidth, box, point.colour) >= 6; };
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Pressed and released on the box, the pointer left there a while: the
    // client reads the pointer's place when it takes the release.
    const Point at = PointerAt(point);
    PointerTo(at.x, at.y);
    ASSERT_TRUE(window.Down());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(window.Up());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    PointerAway();
    // What a lost focus let through elsewhere, or a slow first try, is wiped first.
    if (attempt > 0) {
      std::string keys = "End";
      for (int i = 0; i < 24; ++i) keys += " BackSpace";
      ASSERT_TRUE(window.Key(keys));
    }
    ASSERT_TRUE(window.Type(text));
    const bool shown = WaitFor(typed, 15);
    std::printf("[e2e] text typed into %s: %s\n", point.what, shown ? "shown" : "not shown");
    std::fflush(stdout);
    if (shown) return;
  }
  FAIL() << "step \"the text typed into " << point.what << "\": not shown three times; " << LastSeen();
}

void XvfbClient::LogInToSelect() {
  // Each screen's button leads to the next.
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTitleScreen));
  const Screen* const way[] = {&kTitleScreen, &kTermsScreen, &kWorldScreen, &kLoginScreen};
  for (size_t i = 0; i + 1 < std::size(way); ++i) {
    const Screen& next = *way[i + 1];
    ASSERT_NO_FATAL_FAILURE(Click(*way[i], way[i]->points[0], [&](const Frame& frame) { return Shows(frame, next); }));
    ASSERT_NO_FATAL_FAILURE(AwaitScreen(next));
  }
  ASSERT_NO_FATAL_FAILURE(EnterText(kLoginScreen.points[0], kAccount));
  ASSERT_NO_FATAL_FAILURE(EnterText(kLoginScreen.points[1], kPassword));
  ASSERT_NO_FATAL_FAILURE(Click(kLoginScreen, kLoginScreen.points[2], ServersGot("master 32 engine login account=*** password=***")));
  ASSERT_TRUE(AwaitServers("the character list asked for", "master 53 t_NNetDataClMs_CharaListReq"));
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kSelectScreen));
}

// The select screen as it stands before Start.
const Screen kSelectStart{"select", kModeCharaSelect, CGWndTtlCharaSelFrame::kCtrlId, {kSelectScreen.points[2]}};

void XvfbClient::StartIntoField(bool* tutorial) {
  // Start, or the tutorial options' confirm after it, sends the chosen character.
  const Evidence selected = ServersGot("master 59 t_NNetDataClMs_CharaSelectReq");
  ASSERT_NO_FATAL_FAILURE(Click(kSelectStart, kSelectStart.points[0], [&](const Frame& frame) {
    return Shows(frame, kTutorialScreen) || selected(frame);
  }));
  const bool options = !selected(m_Last);
  if (tutorial != nullptr) *tutorial = options;
  if (options) {
    ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTutorialScreen));
    ASSERT_NO_FATAL_FAILURE(Click(kTutorialScreen, kTutorialScreen.points[0], selected));
  }
  ASSERT_TRUE(AwaitServers("the floor connect", "game 51 t_NNetDataClGs_FloorConnectReq"));
  ASSERT_TRUE(AwaitServers("the first data asked for", "game 57 t_NNetDataClGs_FirstDataReq"));
  PointerAway();
  ASSERT_TRUE(Await("the field drawn", FieldSettled()));
}

XvfbClient::Evidence XvfbClient::FieldSettled() {
  return [previous = Frame(), since = Clock::now()](const Frame& frame) mutable {
    Frame quarter;
    for (int y = 30; y < 250; ++y)
      quarter.insert(quarter.end(), frame.begin() + y * kWidth, frame.begin() + y * kWidth + kWidth / 2);
    if (quarter != previous) {
      previous = quarter;
      since = Clock::now();
      return false;
    }
    const bool manyColours = std::set<uint32_t>(quarter.begin(), quarter.end()).size() >= 3;
    return manyColours && Clock::now() - since >= std::chrono::seconds(1);
  };
}

void XvfbClient::CloseAndExpectCleanEnd() {
  PointerAway();
  ASSERT_TRUE(window.Close(client)) << "no question came; " << LastSeen();
  const int status = zorvtest::WaitForExit(client);
  client = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(std::string::npos, ReadText(run.Path() / "stderr.txt").find("Zorv_CL:"))
      << ReadText(run.Path() / "stderr.txt");
  EXPECT_NE(std::u16string::npos, ClientLog().find(u" log end. "));
}

}  // namespace e2e
