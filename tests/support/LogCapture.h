// The engine log, opened in a test's folder and made the global log for the
// capture's life, so that a test can read the lines its code logged.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Sys_ExLogFile.h"

class LogCapture {
 public:
  explicit LogCapture(const std::filesystem::path& folder) : m_folder(folder) {
    m_log.Open((folder / "captured").string().c_str(), "log");
    qvk::NSetGlobalLog(&m_log);
  }
  ~LogCapture() { qvk::NSetGlobalLog(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Ends the capture and gives what was logged.
  std::string Text() {
    qvk::NSetGlobalLog(nullptr);
    m_log.Close();
    std::ifstream in(m_folder / "captured_0.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path m_folder;
  qvk::CNLogFile m_log;
};
