// The chat log file of a character: the chat and system lines, each behind
// the local time, queued in memory and appended in batches to a UTF-16LE
// text file (with its byte-order mark) so that the frame loop opens the file
// seldom. An empty path means logging is stopped; four failed opens in a row
// stop it until a new path is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGWMessageLog {
 public:
  // A batch is written once this many lines wait, or after kFlushAfterMs.
  static constexpr uint32_t kFlushCount = 20;
  static constexpr uint32_t kFlushAfterMs = 10000;
  static constexpr int32_t kMaxFailures = 4;
  // An entry holds at most this many characters, its line break included.
  static constexpr int kEntryUnits = 2047;

  // Queues "yy/mm/dd hh:mm:ss: text" with a line break (cut to 2047
  // characters); nothing for a null text or while stopped.
  void AddLine(const char16_t* pszText);
  // Appends every waiting line when at least nThreshold wait or 10 seconds
  // have passed since the last write; nothing while stopped or with nothing
  // waiting. A file that does not open keeps the lines and is logged.
  void Flush(uint32_t nThreshold);
  void FlushFrame() { Flush(kFlushCount); }
  // Writes what waits to the old path, then takes the new one and starts
  // the clock and the failure count again; true.
  bool SetPath(const char* pszPath);

  const std::string& GetPath() const { return m_strPath; }
  size_t GetPendingNum() const { return m_Pending.size(); }

 private:
  std::string m_strPath;  // code page 932
  std::vector<std::u16string> m_Pending;
  uint32_t m_dwLastWrite = 0;
  int32_t m_iFailures = 0;
};
