// The two tools on a real display: each dialog shows in its own window with
// its title and painted controls, takes clicks made through the X server and
// ends with code 0. Screenshots go to the build tree's artifacts/ folder.
#include "ClientProcess.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sanitizers and a machine busy with other tests make a dialog take tens of seconds.
constexpr auto kBound = std::chrono::seconds(60);
// The title of the checker's message boxes.
constexpr char kCheckerCaption[] = "ZORV動作環境チェックツール";

// A window's pixels, 0x00RRGGBB, top row first.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

std::string Shell(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

std::vector<std::string> VisibleWindowsOf(pid_t pid) {
  std::istringstream lines(
      Shell("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
  std::vector<std::string> windows;
  for (std::string line; std::getline(lines, line);) windows.push_back(line);
  return windows;
}

// Waits for a visible window of the process with the title (UTF-8) other
// than the one given; empty when none came.
std::string WaitForWindow(pid_t pid, const std::string& title, const std::string& other = {}) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const std::string& window : VisibleWindowsOf(pid)) {
      if (window != other && Shell("xdotool getwindowname " + window + " 2>/dev/null") == title)
        return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

bool WaitUntilGone(pid_t pid, const std::string& window,
                   std::chrono::steady_clock::duration bound = kBound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::vector<std::string> windows = VisibleWindowsOf(pid);
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void ClickAt(const std::string& window, int x, int y) {
  Shell("xdotool mousemove --sync --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
        " click 1");
}

// A window that closes while it is read gives an empty shot, not the end of the test.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

Shot Grab(const std::string& window) {
  Shot shot;
  XSetErrorHandler(IgnoreXError);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return shot;
  const Window id = std::stoul(window);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, id, &attributes)) {
    if (XImage* image =
            XGetImage(display, id, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)) {
      shot.width = attributes.width;
      shot.height = attributes.height;
      for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) shot.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
      }
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return shot;
}

fs::path ArtifactsFolder() {
  for (fs::path dir = fs::read_symlink("/proc/self/exe").parent_path(); dir.has_relative_path();
       dir = dir.parent_path()) {
    if (fs::exists(dir / "CMakeCache.txt")) return dir / "artifacts";
  }
  return fs::temp_directory_path();
}

// A 24-bit bottom-up BMP, written field by field.
void Save(const Shot& shot, const std::string& name) {
  fs::create_directories(ArtifactsFolder());
  std::ofstream out(ArtifactsFolder() / name, std::ios::binary);
  const int stride = (shot.width * 3 + 3) / 4 * 4;
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
  };
  out << "BM";
  put(54 + stride * shot.height, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(shot.width, 4);
  put(shot.height, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(stride * shot.height, 4);
  for (int i = 0; i < 4; ++i) put(0, 4);
  for (int y = shot.height - 1; y >= 0; --y) {
    for (int x = 0; x < shot.width; ++x) put(shot.pixels[static_cast<size_t>(y) * shot.width + x], 3);
    put(0, stride - shot.width * 3);
  }
}

// Pixels of text ink (every channel below 80) inside a rectangle.
int InkIn(const Shot& shot, int left, int top, int right, int bottom) {
  int ink = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, shot.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, shot.width); ++x) {
      const uint32_t pixel = shot.pixels[static_cast<size_t>(y) * shot.width + x];
      if ((pixel & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80 && (pixel >> 16) < 80) ++ink;
    }
  }
  return ink;
}

// Whether a shot shows a painted dialog: a quarter of it the dialog face.
bool Painted(const Shot& shot) {
  size_t face = 0;
  for (uint32_t pixel : shot.pixels) face += pixel == 0xF0F0F0;
  return shot.width > 0 && face * 4 >= shot.pixels.size();
}

// Waits until a shot of the window passes the check; the last shot.
Shot WaitForShot(const std::string& window, const std::function<bool(const Shot&)>& check) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  Shot shot = Grab(window);
  while (!check(shot) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    shot = Grab(window);
  }
  return shot;
}

// The window with the title once it shows its painted dialog: the display
// library may replace a window's X window when it first presents to it.
std::string WaitForShownWindow(pid_t pid, const std::string& title, const std::string& other = {}) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string window = WaitForWindow(pid, title, other);
    if (!window.empty() && Painted(Grab(window))) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

// Answers a message box of the layer's own with a click on its only button
// (centred, 11 pixels above the bottom, 23 high), once the button's label
// shows: a box mapped but not yet drawn may miss the click, so it is made
// again while the box stays.
void AnswerBox(pid_t pid, const std::string& box) {
  const auto labelShows = [](const Shot& shot) {
    return InkIn(shot, shot.width / 2 - 30, shot.height - 34, shot.width / 2 + 30, shot.height - 11) > 10;
  };
  const Shot shot = WaitForShot(box, labelShows);
  EXPECT_TRUE(labelShows(shot)) << "the box's button shows its label";
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  bool gone = false;
  while (!gone && std::chrono::steady_clock::now() < deadline) {
    ClickAt(box, shot.width / 2, shot.height - 11 - 12);
    gone = WaitUntilGone(pid, box, std::chrono::seconds(2));
  }
  EXPECT_TRUE(gone);
}

int ExitCodeOf(pid_t pid) {
  const int status = zorvtest::WaitForExit(pid);
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The checker's template font is 9 points: dialog base units 6 x 12, so the
// edit box covers x 10..561, y 7..304, "Start OS Check" 12..117 x 313..333
// and "Finish" 451..538 x 343..364.
TEST(ToolDialogs, TheCheckerFillsItsReportOnStartAndEndsOnFinish) {
  const fs::path program = zorvtest::BuiltProgram(fs::path("tools") / "checker" / "Checker");
  ASSERT_FALSE(program.empty()) << "tools/checker/Checker not found in the build tree";
  ScratchFolder folder;
  const pid_t pid = zorvtest::StartProgram(program, folder.Path(), zorvtest::ClientDisplay::kInherit);
  const std::string dialog = WaitForShownWindow(pid, "ZORV Operating System Check Tool");
  ASSERT_FALSE(dialog.empty()) << "no dialog with the checker's title\n" << folder.Read("stderr.txt");
  const Shot before = Grab(dialog);
  Save(before, "checker_dialog.bmp");
  EXPECT_EQ(InkIn(before, 12, 7, 545, 300), 0) << "the report is empty before a check";
  EXPECT_GT(InkIn(before, 12, 313, 117, 333), 20) << "the start button's label";
  EXPECT_GT(InkIn(before, 451, 343, 538, 364), 20) << "the finish button's label";

  ClickAt(dialog, 64, 323);
  const std::string done = WaitForShownWindow(pid, kCheckerCaption, dialog);
  ASSERT_FALSE(done.empty()) << "no box after the check\n" << folder.Read("stderr.txt");
  Save(Grab(done), "checker_check_done.bmp");
  AnswerBox(pid, done);
  const Shot after =
      WaitForShot(dialog, [](const Shot& shot) { return InkIn(shot, 12, 7, 545, 300) > 2000; });
  Save(after, "checker_report.bmp");
  EXPECT_GT(InkIn(after, 12, 7, 545, 300), 2000) << "the report fills the edit box";

  ClickAt(dialog, 494, 353);
  const std::string finishing = WaitForShownWindow(pid, kCheckerCaption, dialog);
  ASSERT_FALSE(finishing.empty()) << "no box on Finish\n" << folder.Read("stderr.txt");
  Save(Grab(finishing), "checker_finishing.bmp");
  AnswerBox(pid, finishing);
  EXPECT_EQ(ExitCodeOf(pid), 0) << folder.Read("stderr.txt");
}

// The options tool's template font is 12 points: base units 8 x 16, so
// "Set (&S)" covers x 210..314, y 264..296.
TEST(ToolDialogs, TheOptionsToolShowsItsJapaneseTitleAndWritesOnSet) {
  const fs::path program = zorvtest::BuiltProgram(fs::path("tools") / "option" / "Zorv_Option");
  ASSERT_FALSE(program.empty()) << "tools/option/Zorv_Option not found in the build tree";
  ScratchFolder folder;
  const pid_t pid = zorvtest::StartProgram(program, folder.Path(), zorvtest::ClientDisplay::kInherit);
  const std::string dialog = WaitForShownWindow(pid, "環境設定");
  ASSERT_FALSE(dialog.empty()) << "no dialog with the options tool's title\n" << folder.Read("stderr.txt");
  const Shot shot = Grab(dialog);
  Save(shot, "option_dialog.bmp");
  EXPECT_GT(InkIn(shot, 210, 264, 314, 296), 20) << "the set button's label";

  ClickAt(dialog, 262, 280);
  const std::string written = WaitForShownWindow(pid, "Zrvオンラインオプション設定ツール", dialog);
  ASSERT_FALSE(written.empty()) << "no box after Set";
  Save(Grab(written), "option_written.bmp");
  AnswerBox(pid, written);
  EXPECT_EQ(ExitCodeOf(pid), 0) << folder.Read("stderr.txt");
  EXPECT_NE(folder.Read("userdata/gameoption.ini").find("Windowed="), std::string::npos);
}
