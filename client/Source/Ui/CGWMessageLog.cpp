/*
 * Queues time-stamped lines in memory and appends them to the log file in batches. An empty path
 * switches both AddLine and Flush off, and a run of failed opens clears the path to get there.
 */
#include "CGWMessageLog.h"

#include <Bas_GNStr.h>
#include <Sys_CNFile.h>
#include <Sys_ExLogFile.h>
#include <win32.h>

namespace {

void LogFailure(const std::string& path, bool bStopped) {
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  if (pLog == nullptr) return;
  pLog->PrintfW(u"メッセージログファイルを開けませんでした。'%s'", qvk::NToWString(path).c_str());
  if (bStopped) pLog->PrintfW(u"メッセージログファイル出力を中止します。");
}

}  // namespace

void CGWMessageLog::AddLine(const char16_t* pszText) {
  if (pszText == nullptr || m_strPath.empty()) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char16_t entry[kEntryUnits + 1];
  const int written =
      _snwprintf(entry, kEntryUnits + 1, u"%02d/%02d/%02d %02d:%02d:%02d: %s\n", now.wYear % 100, now.wMonth,
                 now.wDay, now.wHour, now.wMinute, now.wSecond, pszText);
  // When the text fills the buffer or overflows it, _snwprintf writes no terminator, so it is set
  // here.
  if (written < 0 || written > kEntryUnits) entry[kEntryUnits] = 0;
  m_Pending.emplace_back(entry);
}

void CGWMessageLog::Flush(uint32_t nThreshold) {
  if (m_Pending.empty() || m_strPath.empty()) return;
  const uint32_t start = timeGetTime();
  // The unsigned difference stays right when the timer wraps: 0x100 - 0xFFFFFF00 is 0x200, or 512
  // ms. A threshold of 0 always writes.
  if (m_Pending.size() < nThreshold && start - m_dwLastWrite < kFlushAfterMs) return;
  qvk::CNFile file;
  if (!file.OpenReadWrite(m_strPath.c_str(), false, false)) {
    // The last write time is left alone, so a later call can retry at once.
    const bool stop = ++m_iFailures >= kMaxFailures;
    LogFailure(m_strPath, stop);
    if (stop) m_strPath.clear();
    return;
  }
  file.WriteBOM(0);
  file.Seek(0, nullptr, FILE_END);
  for (const std::u16string& line : m_Pending) file.WriteTextW(line.c_str());
  file.Close();
  m_Pending.clear();
  m_iFailures = 0;
  m_dwLastWrite = start;
}

bool CGWMessageLog::SetPath(const char* pszPath) {
  Flush(0);
  m_strPath = pszPath ? pszPath : "";
  m_dwLastWrite = timeGetTime();
  m_iFailures = 0;
  return true;
}
