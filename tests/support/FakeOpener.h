// A PATH holding only a fake xdg-open that writes the arguments it was given,
// for tests of what the program hands the desktop's opener.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace zorvtest {

// A PATH holding only a fake xdg-open that writes its arguments, one a line.
class FakeOpener {
 public:
  explicit FakeOpener(bool present) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorv-shell-XXXXXX").string();
    m_folder = mkdtemp(pattern.data());
    if (present) {
      std::ofstream script(m_folder / "xdg-open");
      // Written aside and renamed, so the test never reads a file the opener is still writing.
      const std::string args = (m_folder / "args").string();
      script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << args
             << ".part'; done\n/bin/mv '" << args << ".part' '" << args << "'\n";
      script.close();
      std::filesystem::permissions(m_folder / "xdg-open", std::filesystem::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    m_oldPath = path ? path : "";
    setenv("PATH", m_folder.c_str(), 1);
  }
  ~FakeOpener() {
    setenv("PATH", m_oldPath.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  // What the opener was given, once it has run (a loaded machine may take seconds to start it).
  std::string Arguments() const {
    for (int i = 0; i < 3000 && !std::filesystem::exists(m_folder / "args"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(m_folder / "args");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path m_folder;
  std::string m_oldPath;
};

}  // namespace zorvtest
