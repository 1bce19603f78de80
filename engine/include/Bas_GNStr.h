// The engine's string toolkit: bounded copy, append and print for 8-bit text
// (code page 932) and wide text (UTF-16), character skipping, a
// case-insensitive prefix match, time stamps, path joining and conversions.
// Counts named cch are characters (bytes for 8-bit text, 16-bit units for
// wide text) and include the terminating NUL; every result is terminated
// inside its buffer.
#pragma once

#include <win32.h>

#include <cstdarg>
#include <cstddef>
#include <string>

namespace qvk {

// Skipping and matching: each returns a position in the same string.
// Just behind the first ch; the NUL when there is none.
const char* NStrSkipPast(const char* nptr, char ch);
const char16_t* NStrSkipPastW(const char16_t* nptr, char16_t ch);
// Just behind the first character that is in chlist; the NUL when none is.
const char16_t* NStrSkipPastAnyW(const char16_t* nptr, const char16_t* chlist);
// The first character that is not ch.
const char* NStrSkip(const char* nptr, char ch);
const char16_t* NStrSkipW(const char16_t* nptr, char16_t ch);
// The first character that is not in chlist.
const char16_t* NStrSkipAnyW(const char16_t* nptr, const char16_t* chlist);
// The length of string2 when string1 begins with it (compared after
// towlower), else -1.
int NStrMatchPrefixIW(const char16_t* string1, const char16_t* string2);

// Copies at most cchMaxCount-1 characters; returns pDst.
char* NStrCopy(char* pDst, const char* pSrc, size_t cchMaxCount);
char16_t* NStrCopyW(char16_t* pDst, const char16_t* pSrc, size_t cchMaxCount);
// Copies at most min(cchMaxCount-1, cchCount) characters; returns pDst.
char* NStrCopyN(char* pDst, size_t cchMaxCount, const char* pSrc, size_t cchCount);
// Appends until the whole text holds cchMaxCount-1 characters; returns pDst.
char* NStrCat(char* pDst, const char* pSrc, size_t cchMaxCount);

// printf into the buffer: the number of characters written; a text that did
// not fit is cut, terminated in the last character, and gives cchMax-1.
// Wide formats take %s as wide text and %S or %hs as 8-bit text.
int NSPrintf(char* buffer, size_t cchMax, const char* format, ...);
int NSPrintfW(char16_t* buffer, size_t cchMax, const char16_t* format, ...);
int NVSPrintf(char* buffer, size_t cchMax, const char* format, va_list args);
int NVSPrintfW(char16_t* buffer, size_t cchMax, const char16_t* format, va_list args);

// The time as "yy/mm/dd hh:mm:ss", or as "yymmdd_hhmmss" for file names.
int NFormatTimeStamp(char* pszText, size_t cchTextMax, const SYSTEMTIME& st, bool bFileName);
int NFormatTimeStampW(char16_t* pszText, size_t cchTextMax, const SYSTEMTIME& st, bool bFileName);
// The local time, stamped as above; returns pszText.
char* NGetTimeStampText(char* pszText, size_t cchTextMax, bool bFileName);
char16_t* NGetTimeStampTextW(char16_t* pszText, size_t cchTextMax, bool bFileName);

// Joins a folder and a file name with one '\'. A file name that begins with
// '/', '\' or '.' or has a drive letter is taken as it stands. False for a
// null argument or a joined path that does not fit.
bool NMakePath(char* pDst, size_t cchDst, const char* pszFolder, const char* pszFile);
// NMakePath into MAX_PATH characters.
std::string NMakePathString(const char* pszFolder, const char* pszFile);

// From the ANSI code page (932).
std::u16string NToWString(const char* psz);
std::u16string NToWString(const std::string& str);
// From UTF-8.
std::u16string NUtf8ToWString(const char* psz);
// To the ANSI code page.
std::string NToString(const char16_t* psz);
std::string NToString(const std::u16string& str);
// To UTF-8 (for the terminal).
std::string NToUtf8String(const char16_t* psz);

// printf into 64 bytes, cut as NSPrintf.
template <class... Args>
int NFormat64(char* buffer, const char* format, Args... args) {
  return NSPrintf(buffer, 64, format, args...);
}

}  // namespace qvk

// Copies at most min(cchDst-1, cchCount) characters and terminates.
void StrCopyN(char* pDst, size_t cchDst, const char* pSrc, size_t cchCount);
// Copies into a MAX_PATH buffer, cut to 259 characters; null gives "".
void CopyPath(char* pDst, const char* pSrc);
// printf into MAX_PATH characters, cut as NSPrintf.
template <class... Args>
int FormatPath260(char* buffer, const char* format, Args... args) {
  return qvk::NSPrintf(buffer, MAX_PATH, format, args...);
}
// printf into 256 characters, cut as NSPrintf.
template <class... Args>
int FormatBuf256(char* buffer, const char* format, Args... args) {
  return qvk::NSPrintf(buffer, 256, format, args...);
}
// printf through a 2,048-character buffer, cut to 2,047 characters.
template <class... Args>
std::string FormatStdString(const char* format, Args... args) {
  char szBuf[2048];
  qvk::NSPrintf(szBuf, sizeof szBuf, format, args...);
  return szBuf;
}
// The current UTC time as a FILETIME.
bool NGetSystemFileTime(FILETIME* pFileTime);
