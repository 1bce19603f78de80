// The built client run as a Linux process by a test: started in a folder with
// the display it is given, its standard error kept in "stderr.txt" there,
// waited for with a bound, and its log read back.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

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

// Starts the program (the client) in the folder with the arguments, its
// standard output kept in "stdout.txt" there and the folder as its runtime
// folder (its named locks); its pid. The program is killed
// when the test process ends.
pid_t StartProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                   ClientDisplay display, const std::vector<std::string>& arguments = {});
pid_t StartClient(const std::filesystem::path& folder, ClientDisplay display);
// The child's wait status; kills it and fails the test when it does not end
// within 60 s (then -1).
int WaitForExit(pid_t pid);
// Waits up to 60 s for the file to exist.
bool WaitForFile(const std::filesystem::path& file);
// A file's bytes as text; empty when missing.
std::string ReadText(const std::filesystem::path& file);
// Waits up to the bound (60 s unless given) for the file to hold the text.
bool WaitForText(const std::filesystem::path& file, const std::string& text, int boundSeconds = 60);
// A UTF-16LE file (the client's log) as text; empty when missing.
std::u16string ReadUtf16File(const std::filesystem::path& file);

}  // namespace zorvtest
