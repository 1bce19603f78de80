// The built client run as a Linux process by a test: started in a folder with
// the display it is given, its standard error kept in "stderr.txt" there,
// waited for with a bound, and its log read back.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace zorvtest {

// A program of this build by its path in the build tree (the test program
// lives in the same tree); empty when there is none.
std::filesystem::path BuiltProgram(const std::filesystem::path& relative);
// The client program of this build (in the tree's client/ folder).
std::filesystem::path ClientProgram();

enum class ClientDisplay {
  kNone,      // no display variables at all
  kHeadless,  // none, and the headless host asked for
  kInherit,   // the test's own display
};

// Starts the program (the client) in the folder; its pid. The program is
// killed when the test process ends.
pid_t StartProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                   ClientDisplay display);
pid_t StartClient(const std::filesystem::path& folder, ClientDisplay display);
// The child's wait status; kills it and fails the test when it does not end
// within 60 s (then -1).
int WaitForExit(pid_t pid);
// Waits up to 60 s for the file to exist.
bool WaitForFile(const std::filesystem::path& file);
// A UTF-16LE file (the client's log) as text; empty when missing.
std::u16string ReadUtf16File(const std::filesystem::path& file);

}  // namespace zorvtest
