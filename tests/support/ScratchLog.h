// The engine's global log, opened in a scratch folder for the life of a test
// so that a test can read the lines code under test wrote.
#pragma once

#include "ScratchFolder.h"
#include "Sys_ExLogFile.h"

#include <string>

class ScratchLog {
 public:
  explicit ScratchLog(const ScratchFolder& folder) : m_folder(folder) {
    m_log.Open((folder.Path() / "client").string().c_str(), "log");
    qvk::NSetGlobalLog(&m_log);
  }
  ~ScratchLog() { qvk::NSetGlobalLog(nullptr); }
  ScratchLog(const ScratchLog&) = delete;
  ScratchLog& operator=(const ScratchLog&) = delete;

  // Everything written so far (UTF-8 bytes of the log file).
  std::string Text() {
    m_log.Flush(0);
    return m_folder.Read("client_0.log");
  }

 private:
  const ScratchFolder& m_folder;
  qvk::CNLogFile m_log;
};
