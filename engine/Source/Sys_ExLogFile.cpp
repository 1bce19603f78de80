/*
 * Writes text logs, 8-bit or UTF-16, into numbered files that roll over at a maximum size. A
 * printed line is formatted, converted to the file's text form, and then either queued until a
 * flush or written at once behind the lines already queued. The file is opened for each batch and
 * closed again, while m_dwFileSize carries the running size that decides when to move on. One lock
 * per log guards the queues and the file, and m_nFlushCall stops a flush from starting another.
 * Open must come before anything reaches a file, and Close writes out the queue before it shuts
 * the log.
 */
#include "Sys_ExLogFile.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace qvk {

namespace {
constexpr size_t TEXT_CCH = 4096;
// A full text of 4095 characters, a stamp of 31, ": " and a line end make 4129, which fits.
constexpr size_t LINE_CCH = 4224;
constexpr size_t BANNER_CCH = 512;
constexpr size_t DEBUG_CCH = 256;
constexpr size_t STAMP_CCH = 32;
// Numbering stops here: SelectFile settles on this file even when it is full, which also ends its
// search.
constexpr int LAST_FILE_NO = 1000001;
constexpr const char* START_BANNER = "%s log start. %s\n";
constexpr const char* END_BANNER = "%s log end. %s\n";

// Borrowed, not owned: nothing here deletes the log, so it must outlive its use through this
// pointer.
CNLogFile* s_pGlobalLog = nullptr;

// Nests on one thread: WriteNow holds the lock while CheckRotation may reach WriteBanner, which
// takes it again. The critical section must therefore allow re-entry.
class CNLogLock {
 public:
  explicit CNLogLock(CNThreadCritSec& cs) : m_cs(cs) { m_cs.Lock(); }
  ~CNLogLock() { m_cs.Unlock(); }
  CNLogLock(const CNLogLock&) = delete;
  CNLogLock& operator=(const CNLogLock&) = delete;

 private:
  CNThreadCritSec& m_cs;
};

// The size of a file, as 0xFFFFFFFF when it does not fit 32 bits; false when
// it cannot be opened.
bool GetSizeOf(const char* pszPath, uint32_t* pSize) {
  DWORD high = 0;
  const DWORD low = NGetFileSize(pszPath, &high);
  // A low half of 0xFFFFFFFF can belong to a real size, so both halves are tested for failure. A 5
  // GiB file has high 1 and is reported as 0xFFFFFFFF.
  if (low == 0xFFFFFFFFu && high == 0xFFFFFFFFu) return false;
  *pSize = high ? 0xFFFFFFFFu : low;
  return true;
}
}  // namespace

// The two text forms of a log: 8-bit text in the ANSI code page and UTF-16.
template <class T>
struct NLogText;

template <>
struct NLogText<char> {
  using Other = char16_t;
  // [time stamp][line end]
  static constexpr const char* LINE_FORMS[2][2] = {{"%s", "%s\n"}, {"%s: %s", "%s: %s\n"}};
  static constexpr const char* STAMP_END = ": ";
  static constexpr const char* LINE_END = "\n";

  template <class... Args>
  static int Print(char* buffer, size_t cch, const char* format, Args... args) {
    return NSPrintf(buffer, cch, format, args...);
  }
  static int VPrint(char* buffer, size_t cch, const char* format, va_list args) {
    return NVSPrintf(buffer, cch, format, args);
  }
  static void Stamp(char* buffer, const SYSTEMTIME& st) { NFormatTimeStamp(buffer, STAMP_CCH, st, false); }
  static std::u16string Convert(const char* psz) { return NToWString(psz); }
  static int Write(CNFile& file, const char* psz) { return file.WriteText(psz); }
  // An LF is written as CR LF.
  static uint32_t LineBytes(const std::string& line) { return static_cast<uint32_t>(line.size()) + 1; }
  static std::deque<std::string>& Queue(CNLogFile& log) { return log.m_Lines; }
};

template <>
struct NLogText<char16_t> {
  using Other = char;
  static constexpr const char16_t* LINE_FORMS[2][2] = {{u"%s", u"%s\n"}, {u"%s: %s", u"%s: %s\n"}};
  static constexpr const char16_t* STAMP_END = u": ";
  static constexpr const char16_t* LINE_END = u"\n";

  template <class... Args>
  static int Print(char16_t* buffer, size_t cch, const char16_t* format, Args... args) {
    return NSPrintfW(buffer, cch, format, args...);
  }
  static int VPrint(char16_t* buffer, size_t cch, const char16_t* format, va_list args) {
    return NVSPrintfW(buffer, cch, format, args);
  }
  static void Stamp(char16_t* buffer, const SYSTEMTIME& st) {
    NFormatTimeStampW(buffer, STAMP_CCH, st, false);
  }
  static std::string Convert(const char16_t* psz) { return NToString(psz); }
  static int Write(CNFile& file, const char16_t* psz) { return file.WriteTextW(psz); }
  // Two bytes per unit, plus two for the CR added to the closing LF: "ab\n" has 3 units and takes
  // 8 bytes.
  static uint32_t LineBytes(const std::u16string& line) { return static_cast<uint32_t>(line.size()) * 2 + 2; }
  static std::deque<std::u16string>& Queue(CNLogFile& log) { return log.m_LinesW; }
};

bool CNLogFile::Open(const char* pszPath, const char* pszExt, bool bWide, bool bAppend, bool bDateFileName,
                     bool bDeferOpen, bool bNewLine, bool bBanner, bool bTimeStamp, bool bUtcTime,
                     bool bUtcFileName) {
  NASSERT(pszPath != 0);
  if (!pszPath) return false;
  CNLogLock lock(m_cs);
  SetNames(pszPath, pszExt);
  m_bWide = bWide;
  m_bAppend = bAppend;
  m_bDateFileName = bDateFileName;
  m_bNewLine = bNewLine;
  m_bBanner = bBanner;
  m_bTimeStamp = bTimeStamp;
  m_bUtcTime = bUtcTime;
  m_bUtcFileName = bUtcFileName;
  // Set before the banner is written, because OpenCurrent refuses to work on a log that is not
  // open.
  m_bOpen = true;
  m_nFileNo = 0;
  m_dwFileSize = 0;
  // Makes the time since the last flush huge, so the first Flush with a threshold does not wait.
  m_tLastFlush = 0;
  m_szFileName[0] = 0;
  // No file is touched and no banner written; the empty name makes the first OpenCurrent build the
  // name for number 0.
  if (bDeferOpen) return true;
  // Skips full files and stops at the first with room. Without append, the banner call then
  // empties that one, while the full ones before it are kept.
  SelectFile(0);
  return WriteBanner(START_BANNER, !m_bAppend);
}

// Any extension inside pszPath is dropped in favour of pszExt: "logs\game.txt" with "log" gives
// the base "game" and later "game_0.log". The folder is made absolute now, so a later change of
// the current directory does not move the log.
void CNLogFile::SetNames(const char* pszPath, const char* pszExt) {
  char szDrive[_MAX_DRIVE];
  char szDir[_MAX_DIR];
  char szBase[_MAX_FNAME];
  _splitpath(pszPath, szDrive, szDir, szBase, nullptr);
  char szFolder[MAX_PATH];
  NSPrintf(szFolder, sizeof szFolder, "%s%s", szDrive, szDir);
  if (!_fullpath(m_szFilePath, szFolder, sizeof m_szFilePath))
    NStrCopy(m_szFilePath, szFolder, sizeof m_szFilePath);
  const size_t len = std::strlen(m_szFilePath);
  if (len > 0 && m_szFilePath[len - 1] != '\\' && m_szFilePath[len - 1] != '/') {
    NStrCat(m_szFilePath, "\\", sizeof m_szFilePath);
  }
  NStrCopy(m_szFileBase, szBase, sizeof m_szFileBase);
  NStrCopy(m_szFileExt, pszExt ? pszExt : "", sizeof m_szFileExt);
  NASSERT(strlen(m_szFileBase) > 0);
  NASSERT(strlen(m_szFileExt) > 0);
}

void CNLogFile::VPrintf(const char* pszFormat, va_list args) {
  Dispatch(pszFormat, args, false);
}
void CNLogFile::VPrintfW(const char16_t* pszFormat, va_list args) {
  Dispatch(pszFormat, args, false);
}
void CNLogFile::VPrintfNow(const char* pszFormat, va_list args) {
  Dispatch(pszFormat, args, true);
}
void CNLogFile::VPrintfNowW(const char16_t* pszFormat, va_list args) {
  Dispatch(pszFormat, args, true);
}

// Expects the enclosing function's last named parameter to be pszFormat.
#define NLOG_VA_FORWARD(call) \
  va_list args;               \
  va_start(args, pszFormat);  \
  call;                       \
  va_end(args)

void CNLogFile::Printf(const char* pszFormat, ...) {
  NLOG_VA_FORWARD(VPrintf(pszFormat, args));
}
void CNLogFile::PrintfW(const char16_t* pszFormat, ...) {
  NLOG_VA_FORWARD(VPrintfW(pszFormat, args));
}
void CNLogFile::PrintfNow(const char* pszFormat, ...) {
  NLOG_VA_FORWARD(VPrintfNow(pszFormat, args));
}
void CNLogFile::PrintfNowW(const char16_t* pszFormat, ...) {
  NLOG_VA_FORWARD(VPrintfNowW(pszFormat, args));
}

template <class T>
void CNLogFile::Dispatch(const T* pszFormat, va_list args, bool bNow) {
  T szText[TEXT_CCH];
  NLogText<T>::VPrint(szText, TEXT_CCH, pszFormat, args);
  // Text already in the file's form skips the conversion.
  if (m_bWide == std::is_same_v<T, char16_t>) {
    bNow ? WriteNow(szText) : QueueLine(szText);
    return;
  }
  // The converted text is passed on as it stands, never as a format.
  const auto converted = NLogText<T>::Convert(szText);
  // An empty result from a non-empty text means the conversion failed, and the line is dropped.
  if (converted.empty() && szText[0]) {
    NASSERT(0);
    return;
  }
  bNow ? WriteNow(converted.c_str()) : QueueLine(converted.c_str());
}

template <class T>
void CNLogFile::QueueLine(const T* pszText) {
  // The line is stamped and built before the lock is taken, so it shows the time of the call, not
  // of the flush.
  T szLine[LINE_CCH];
  if (m_bTimeStamp) {
    T szStamp[STAMP_CCH];
    SYSTEMTIME st;
    GetStampTime(&st);
    NLogText<T>::Stamp(szStamp, st);
    NLogText<T>::Print(szLine, LINE_CCH, NLogText<T>::LINE_FORMS[1][m_bNewLine], szStamp, pszText);
  } else {
    NLogText<T>::Print(szLine, LINE_CCH, NLogText<T>::LINE_FORMS[0][m_bNewLine], pszText);
  }
  CNLogLock lock(m_cs);
  NLogText<T>::Queue(*this).emplace_back(szLine);
}

template <class T>
void CNLogFile::WriteNow(const T* pszText) {
  // Queued lines go out first so that the file keeps the order of the calls.
  if (m_nFlushCall < 1) Flush(0);
  CNLogLock lock(m_cs);
  // Must precede OpenCurrent, since a rotation changes the file name and its banner closes m_File.
  CheckRotation();
  if (!OpenCurrent(false)) return;
  if (m_bTimeStamp) {
    T szStamp[STAMP_CCH];
    SYSTEMTIME st;
    GetStampTime(&st);
    NLogText<T>::Stamp(szStamp, st);
    WriteRaw(szStamp);
    WriteRaw(NLogText<T>::STAMP_END);
  }
  WriteRaw(pszText);
  if (m_bNewLine) WriteRaw(NLogText<T>::LINE_END);
  m_File.Close();
}

template <class T>
bool CNLogFile::WriteRaw(const T* pszText) {
  const int written = NLogText<T>::Write(m_File, pszText);
  if (written < 0) return false;
  m_dwFileSize += static_cast<uint32_t>(written);
  return true;
}

void CNLogFile::Flush(int nThreshold) {
  // Turns away nested calls: a flush can rotate, and the rotation writes a banner.
  if (m_nFlushCall >= 1) return;
  ++m_nFlushCall;
  FlushLocked(nThreshold);
  --m_nFlushCall;
}

void CNLogFile::FlushLocked(int nThreshold) {
  NASSERT(m_nFlushCall == 1);
  if (m_nFlushCall != 1) return;
  CNLogLock lock(m_cs);
  if (m_bWide) {
    FlushQueue(m_LinesW, nThreshold);
  } else {
    FlushQueue(m_Lines, nThreshold);
  }
}

template <class T>
void CNLogFile::FlushQueue(std::deque<std::basic_string<T>>& lines, int nThreshold) {
  const size_t count = lines.size();
  if (count == 0) return;
  const time_t now = time(nullptr);
  // With a threshold of 10 and m_nFlushSec at 5, 3 lines queued 2 seconds after the last flush
  // wait; a tenth line or the fifth second releases them. A threshold of 0 never waits.
  if (nThreshold > 0 && count < static_cast<size_t>(nThreshold) &&
      difftime(now, m_tLastFlush) < m_nFlushSec) {
    return;
  }
  // 0 empties the queue. Otherwise one call writes a bounded batch: threshold 10 and m_nFlushLines
  // 50 take 50 of 200 lines and leave 150.
  const size_t limit = nThreshold == 0 ? count : static_cast<size_t>(std::max(nThreshold, m_nFlushLines));
  m_tLastFlush = now;
  CheckRotation();
  if (!OpenCurrent(false)) return;
  for (size_t i = 0; i < limit && !lines.empty(); ++i) {
    // Refers into the queue, so nothing may remove the front before it is written; the lock and
    // the nesting guard see to that.
    const std::basic_string<T>& line = lines.front();
    // The line that reaches the maximum is still written here; the next one
    // finds the file full and goes to the next file.
    if (uint64_t{m_dwFileSize} + NLogText<T>::LineBytes(line) >= m_dwMaxFileSize) {
      // With a maximum of 1000, a size of 990 and a line of 20, CheckRotation still finds room, so
      // the line goes here and brings the size to 1010. The next line then rotates.
      m_File.Close();
      CheckRotation();
      if (!OpenCurrent(false)) return;
    }
    // A line that could not be written stays queued for the next flush.
    if (!WriteRaw(line.c_str())) break;
    lines.pop_front();
  }
  m_File.Close();
}

void CNLogFile::Close() {
  // Flushes the queue ahead of the banner; the Flush below takes what is still queued. m_bOpen is
  // cleared last because both need the file.
  WriteBanner(END_BANNER, false);
  Flush(0);
  CNLogLock lock(m_cs);
  m_bOpen = false;
}

bool CNLogFile::CheckRotation() {
  // The running size is the cheap test. Only when it reaches the maximum is the real file asked,
  // so one that was deleted or shortened meanwhile stays in use with its size corrected.
  if (m_dwFileSize < m_dwMaxFileSize) return false;
  uint32_t size = 0;
  if (!GetSizeOf(m_szFileName, &size)) size = 0;
  if (size < m_dwMaxFileSize) {
    m_dwFileSize = size;
    return false;
  }
  // True means an unused name, which gets a start banner. An existing file with room is simply
  // continued.
  if (!SelectFile(m_nFileNo + 1)) return false;
  WriteBanner(START_BANNER, true);
  return true;
}

// Returns true when the chosen name has no file yet. With a maximum of 100, _0 at 120 bytes and _1
// at 40, a start at 0 settles on _1, sets the size to 40 and returns false.
bool CNLogFile::SelectFile(int nFrom) {
  for (m_nFileNo = std::min(nFrom, LAST_FILE_NO);; ++m_nFileNo) {
    BuildFileName();
    uint32_t size = 0;
    if (!GetSizeOf(m_szFileName, &size)) {
      m_dwFileSize = 0;
      return true;
    }
    if (size < m_dwMaxFileSize || m_nFileNo >= LAST_FILE_NO) {
      m_dwFileSize = size;
      return false;
    }
  }
}

void CNLogFile::BuildFileName() {
  if (!m_bDateFileName) {
    NSPrintf(m_szFileName, sizeof m_szFileName, "%s%s_%d.%s", m_szFilePath, m_szFileBase, m_nFileNo,
             m_szFileExt);
    return;
  }
  // The stamp is taken when the name is built, so a log keeps its name as time passes until
  // SelectFile runs again.
  SYSTEMTIME st;
  m_bUtcFileName ? GetSystemTime(&st) : GetLocalTime(&st);
  char szStamp[STAMP_CCH];
  NFormatTimeStamp(szStamp, sizeof szStamp, st, true);
  NSPrintf(m_szFileName, sizeof m_szFileName, "%s%s_%s_%d.%s", m_szFilePath, m_szFileBase, szStamp, m_nFileNo,
           m_szFileExt);
}

bool CNLogFile::OpenCurrent(bool bFresh) {
  if (!m_bOpen) return false;
  m_File.Close();
  if (!m_szFileName[0]) BuildFileName();
  // Access for every user is asked for in vain: the platform has no per-user
  // access lists.
  const bool opened = bFresh ? m_File.OpenWrite(m_szFileName, true)
                             : m_File.Open(m_szFileName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!opened) return false;
  // The running size follows the file itself: an emptied file starts again
  // at 0, and the byte-order mark counts when it is new.
  if (bFresh) m_dwFileSize = 0;
  if (m_bWide) {
    // Has to be asked before WriteBOM, after which the file is no longer empty.
    if (m_File.GetSize(nullptr) == 0) m_dwFileSize += 2;
    m_File.WriteBOM(0);
  }
  // OPEN_ALWAYS leaves the position at the start, where new text would overwrite the old.
  if (!bFresh) m_File.Seek(0, nullptr, FILE_END);
  return true;
}

// pszFormat must take two strings, the base name and the stamp. With banners off the file is still
// opened, so it is created or emptied all the same.
bool CNLogFile::WriteBanner(const char* pszFormat, bool bFresh) {
  // Queued lines go before an appended banner; a file begun afresh would
  // erase them, so they wait for the next flush behind its banner.
  if (!bFresh && m_nFlushCall < 1) Flush(0);
  CNLogLock lock(m_cs);
  if (!OpenCurrent(bFresh)) return false;
  if (m_bBanner) {
    SYSTEMTIME st;
    GetStampTime(&st);
    char szStamp[STAMP_CCH];
    NFormatTimeStamp(szStamp, sizeof szStamp, st, false);
    char szBanner[BANNER_CCH];
    NSPrintf(szBanner, sizeof szBanner, pszFormat, m_szFileBase, szStamp);
    if (!m_bWide) {
      WriteRaw(szBanner);
    } else if (const std::u16string wide = NToWString(szBanner); !wide.empty()) {
      WriteRaw(wide.c_str());
    } else {
      NASSERT(0);
    }
  }
  m_File.Close();
  return true;
}

void CNLogFile::GetStampTime(SYSTEMTIME* pst) const {
  m_bUtcTime ? GetSystemTime(pst) : GetLocalTime(pst);
}

CNLogFile* NGetGlobalLog() {
  return s_pGlobalLog;
}
void NSetGlobalLog(CNLogFile* pLog) {
  s_pGlobalLog = pLog;
}

void NLogPrintf(CNLogFile* pLog, const char* pszFormat, ...) {
  NASSERT(pLog != 0);
  if (!pLog) return;
  NLOG_VA_FORWARD(pLog->VPrintf(pszFormat, args));
}

void NLogPrintfNow(CNLogFile* pLog, const char* pszFormat, ...) {
  NASSERT(pLog != 0);
  if (!pLog) return;
  NLOG_VA_FORWARD(pLog->VPrintfNow(pszFormat, args));
}

void NDebugPrintf(const char* pszFormat, ...) {
  char szText[DEBUG_CCH];
  NLOG_VA_FORWARD(NVSPrintf(szText, sizeof szText, pszFormat, args));
  OutputDebugStringA(szText);
}

void NDebugPrintfW(const char16_t* pszFormat, ...) {
  char16_t szText[DEBUG_CCH];
  // The limit counts characters: sizeof would give 512 for these 256 units.
  NLOG_VA_FORWARD(NVSPrintfW(szText, DEBUG_CCH, pszFormat, args));
  OutputDebugStringW(szText);
}

#undef NLOG_VA_FORWARD

}  // namespace qvk
