// A temporary folder that a test works in: created empty, made the current
// folder, and removed with everything in it at the end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorv-test-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

  // Writes bytes to a file below the folder (a path relative to it, '/' separated).
  void Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // The bytes of a file below the folder; empty when it is missing.
  std::string Read(const std::string& relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(m_path / relative); }

 private:
  std::filesystem::path m_path;
  std::filesystem::path m_previous;
};
