// Every program keeps the first X window of its main window while it runs:
// presenting frames must not make the display library replace it (which
// flickers and loses whatever kept the window's id).
#include "ClientProcess.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The visible X windows of the process with exactly that title (UTF-8).
std::set<std::string> WindowsTitled(pid_t pid, const std::string& title) {
  const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::set<std::string> windows;
  char line[64];
  while (pipe && fgets(line, sizeof line, pipe.get())) {
    std::string window(line);
    while (!window.empty() && window.back() == '\n') window.pop_back();
    std::unique_ptr<FILE, int (*)(FILE*)> name(
        popen(("xdotool getwindowname " + window + " 2>/dev/null").c_str(), "r"), pclose);
    char text[256] = {};
    if (name && fgets(text, sizeof text, name.get()) && std::string(text) == title + "\n")
      windows.insert(window);
  }
  return windows;
}

struct Program {
  const char* what;
  fs::path path;
  std::string title;
  bool needsData;
};

TEST(SdlWindowKept, EachProgramKeepsTheWindowItFirstShowed) {
  const Program programs[] = {
      {"client", zorvtest::ClientProgram(), "ZORV", true},
      {"checker", zorvtest::BuiltProgram(fs::path("tools") / "checker" / "Checker"),
       "ZORV Operating System Check Tool", false},
      {"options tool", zorvtest::BuiltProgram(fs::path("tools") / "option" / "Zorv_Option"), "環境設定",
       false},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.what);
    ASSERT_FALSE(program.path.empty()) << "not found in the build tree";
    ScratchFolder folder;
    if (program.needsData) zorvtest::WriteStaticDataFiles(folder, "data");
    const pid_t pid = zorvtest::StartProgram(program.path, folder.Path(), zorvtest::ClientDisplay::kInherit);
    // Every window the title had while the program ran its first frames for
    // a few seconds after it showed. A sanitised program on a loaded machine
    // takes long to show: the bound is wide, and the polls (two xdotool runs a
    // window) leave it room to start.
    std::set<std::string> seen;
    Clock::time_point shown{};
    const Clock::time_point started = Clock::now();
    const Clock::time_point limit = started + std::chrono::seconds(100);
    while (Clock::now() < limit && (seen.empty() || Clock::now() < shown + std::chrono::seconds(3))) {
      const std::set<std::string> now = WindowsTitled(pid, program.title);
      if (seen.empty() && !now.empty()) shown = Clock::now();
      seen.insert(now.begin(), now.end());
      std::this_thread::sleep_for(std::chrono::milliseconds(seen.empty() ? 250 : 50));
    }
    if (seen.empty()) {
      ADD_FAILURE() << "no window titled \"" << program.title << "\" within 100 s; "
                    << (waitpid(pid, nullptr, WNOHANG) == 0 ? "it still ran" : "it had ended")
                    << "; its standard error: " << folder.Read("stderr.txt");
      kill(pid, SIGKILL);
      zorvtest::WaitForExit(pid);
      continue;
    }
    std::printf("[kept] %s showed its window after %.1f s\n", program.what,
                std::chrono::duration<double>(shown - started).count());
    EXPECT_EQ(seen.size(), 1u) << folder.Read("stderr.txt");
    EXPECT_EQ(WindowsTitled(pid, program.title), seen);
    kill(pid, SIGTERM);
    const int status = zorvtest::WaitForExit(pid);
    EXPECT_TRUE(WIFEXITED(status)) << folder.Read("stderr.txt");
  }
}

}  // namespace
