/*
 * Runs a built program in its own folder and watches it from outside. StartProgram forks and
 * prepares the child's output files, environment and arguments; the waiting functions then poll
 * every 20 ms against a steady-clock deadline. The files the child leaves behind are the channel
 * by which a test sees its progress. Each started pid should go to WaitForExit, which also reaps
 * the child.
 */
#include "ClientProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace zorvtest {

namespace fs = std::filesystem;

namespace {

constexpr auto kBound = std::chrono::seconds(60);

}  // namespace

fs::path BuiltProgram(const fs::path& relative) {
  // Climbs from the test program's own folder, not the working directory, and takes the nearest
  // ancestor that holds the path. The loop stops at the root, which has no relative part.
  for (fs::path dir = fs::read_symlink("/proc/self/exe").parent_path(); dir.has_relative_path();
       dir = dir.parent_path()) {
    if (fs::exists(dir / relative)) return dir / relative;
  }
  return {};
}

fs::path ClientProgram() {
  return BuiltProgram(fs::path("client") / "Zorv_CL");
}

pid_t StartClient(const fs::path& folder, ClientDisplay display) {
  return StartProgram(ClientProgram(), folder, display);
}

pid_t StartProgram(const fs::path& program, const fs::path& folder, ClientDisplay display,
                   const std::vector<std::string>& arguments) {
  // Read before the fork so the child can compare it with getppid(). If the parent died before
  // prctl took effect, no death signal would come, and the comparison catches that case.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  // The parent leaves here, also with -1 when fork fails. Below this line only the child runs, and
  // it ends by _exit so that the test's exit handlers and buffered output are not run twice.
  if (pid != 0) return pid;
  // A test that stops early must not leave the program holding its output open.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(122);
  // Opened before the chdir, as a relative folder would no longer resolve afterwards. For the same
  // reason a relative program path is looked up from the new folder by execv.
  const int out = open((folder / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open((folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (chdir(folder.c_str()) != 0 || out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 ||
      dup2(err, STDERR_FILENO) < 0)
    _exit(120);
  // Cleared first so that a value in the test's own environment does not reach the child; only
  // kHeadless sets it again.
  unsetenv("ZORV_HEADLESS");
  // Named locks live in the runtime folder: a program of another test running
  // at the same time (the options tool's one-copy lock) must not meet this one's.
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  if (display != ClientDisplay::kInherit) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  if (display == ClientDisplay::kHeadless) setenv("ZORV_HEADLESS", "1", 1);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv fails. The codes tell the stages apart: 122 for the parent check, 120
  // for files and folder, 121 for the start itself.
  _exit(121);
}

// Returns the raw wait status, to be taken apart with WIFEXITED and WEXITSTATUS: an exit code of
// 121 arrives as 121 * 256 = 30976.
int WaitForExit(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Blocks until the killed child is reaped, so no zombie is left.
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the client did not end";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

// Existence says nothing about content: the file may still be empty or half written. WaitForText
// is the one to use when the content matters.
bool WaitForFile(const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitForText(const fs::path& file, const std::string& text, int boundSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
  // A missing file reads as empty, so this also waits for the file to appear.
  while (ReadText(file).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::u16string ReadUtf16File(const fs::path& file) {
  const std::string bytes = ReadText(file);
  // An odd last byte, as from a half-written unit, is dropped by the division.
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

}  // namespace zorvtest
