// Text logs in numbered files of one folder. Lines are stamped and queued by
// any thread; the queue is written by a flush the game runs once a frame, by
// immediate writes and at Close. A file that reached its maximum size is
// followed by the next numbered one.
#pragma once

#include "Sys_CNFile.h"
#include "Sys_CNThreadCritSec.h"

#include <win32.h>

#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <deque>
#include <string>

namespace qvk {

class CNLogFile {
 public:
  CNLogFile() = default;
  // Closes the file and drops queued lines (no banner, no flush).
  ~CNLogFile() = default;
  CNLogFile(const CNLogFile&) = delete;
  CNLogFile& operator=(const CNLogFile&) = delete;

  // Sets the log up on a folder and base name (an extension in the path is
  // ignored) and the extension. Unless deferred, picks the first numbered file
  // below the maximum size (or missing) and writes the start banner into it,
  // emptying it first unless appending. True when that file could be opened.
  bool Open(const char* pszPath, const char* pszExt, bool bWide = false, bool bAppend = false,
            bool bDateFileName = false, bool bDeferOpen = false, bool bNewLine = true, bool bBanner = true,
            bool bTimeStamp = true, bool bUtcTime = false, bool bUtcFileName = false);

  // Queue one line (text cut to 4,096 characters, line to 4,224).
  void Printf(const char* pszFormat, ...);
  void PrintfW(const char16_t* pszFormat, ...);
  void VPrintf(const char* pszFormat, va_list args);
  void VPrintfW(const char16_t* pszFormat, va_list args);
  // Write one line at once, behind the queued ones.
  void PrintfNow(const char* pszFormat, ...);
  void PrintfNowW(const char16_t* pszFormat, ...);
  void VPrintfNow(const char* pszFormat, va_list args);
  void VPrintfNowW(const char16_t* pszFormat, va_list args);

  // Writes queued lines: with nThreshold > 0 only when that many wait or the
  // flush interval has passed, and then at most max(nThreshold, 100) lines;
  // 0 or less writes them all.
  void Flush(int nThreshold);
  // Writes the queue and the end banner and stops writing for good.
  void Close();

  bool IsOpen() const { return m_bOpen; }
  const char* GetFileName() const { return m_szFileName; }
  int GetFileNo() const { return m_nFileNo; }

 private:
  template <class T>
  friend struct NLogText;

  // Splits the path into the absolute folder and the base name.
  void SetNames(const char* pszPath, const char* pszExt);
  // Formats a caller's text and queues it, or writes it at once, in the
  // log's text form.
  template <class T>
  void Dispatch(const T* pszFormat, va_list args, bool bNow);
  template <class T>
  void QueueLine(const T* pszText);
  template <class T>
  void WriteNow(const T* pszText);
  // Writes to the open file and counts the bytes; false when the write failed.
  template <class T>
  bool WriteRaw(const T* pszText);
  void FlushLocked(int nThreshold);
  template <class T>
  void FlushQueue(std::deque<std::basic_string<T>>& lines, int nThreshold);
  // Moves on to the next file when the current one is full; true (after its
  // start banner) when a new file was begun.
  bool CheckRotation();
  // Makes the first file from nFrom on that is below the maximum size, or
  // missing, the current one; true when it was missing.
  bool SelectFile(int nFrom);
  void BuildFileName();
  // Opens the current file for writing, emptied or for appending.
  bool OpenCurrent(bool bFresh);
  bool WriteBanner(const char* pszFormat, bool bFresh);
  void GetStampTime(SYSTEMTIME* pst) const;

  char m_szFilePath[MAX_PATH] = {};
  char m_szFileName[MAX_PATH] = {};
  char m_szFileBase[MAX_PATH] = {};
  char m_szFileExt[8] = {};
  CNFile m_File;
  bool m_bOpen = false;
  bool m_bTimeStamp = true;
  bool m_bUtcTime = false;
  bool m_bUtcFileName = false;
  bool m_bBanner = true;
  bool m_bNewLine = true;
  int m_nFileNo = 0;
  uint32_t m_dwFileSize = 0;
  bool m_bDateFileName = false;
  bool m_bWide = false;
  uint32_t m_dwMaxFileSize = 0x100000;
  bool m_bAppend = false;
  int m_nFlushSec = 10;
  int m_nFlushCall = 0;
  int m_nFlushLines = 100;
  std::deque<std::string> m_Lines;
  std::deque<std::u16string> m_LinesW;
  time_t m_tLastFlush = 0;
  CNThreadCritSec m_cs;
};

// The log the engine writes to; null until start-up has opened one.
CNLogFile* NGetGlobalLog();
void NSetGlobalLog(CNLogFile* pLog);
// Queue or write a line through a log pointer that may still be null: a null
// log is reported and nothing is written.
void NLogPrintf(CNLogFile* pLog, const char* pszFormat, ...);
void NLogPrintfNow(CNLogFile* pLog, const char* pszFormat, ...);

// Format into 256 characters (cut) and send to the debugger output.
void NDebugPrintf(const char* pszFormat, ...);
void NDebugPrintfW(const char16_t* pszFormat, ...);

}  // namespace qvk
