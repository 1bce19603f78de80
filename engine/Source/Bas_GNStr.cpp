/*
 * Provides bounded copying and printing, skipping, path joining, code page conversion and time
 * texts. Shared templates do the work for both character widths, and thin public functions pick
 * the width, code page or mode. Copies go through one routine that ends the text within the
 * buffer, and counted prints through another that repairs a cut text.
 */
#include "Bas_GNStr.h"

#include "Sys_CustomAssert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace qvk {

namespace {

template <class T>
bool InSet(const T* chlist, T ch) {
  for (; *chlist; ++chlist) {
    if (*chlist == ch) return true;
  }
  return false;
}

// The skips: a null string is reported and given back, a null set counts as empty.
template <class T>
const T* SkipPastT(const T* nptr, T ch) {
  NASSERT(nptr != 0);
  if (!nptr) return nptr;
  while (*nptr && *nptr != ch) ++nptr;
  // Without a match the result points at the terminator, not past it, so it can be skipped again.
  return *nptr ? nptr + 1 : nptr;
}

template <class T>
const T* SkipT(const T* nptr, T ch) {
  NASSERT(nptr != 0);
  if (!nptr) return nptr;
  while (*nptr && *nptr == ch) ++nptr;
  return nptr;
}

// bPast picks the mode: true runs to the first character in the set and one beyond it, false runs
// over leading characters that are in the set. With the set ",;" the text "a;b" gives "b" when
// true and stays "a;b" when false.
template <class T>
const T* SkipAnyT(const T* nptr, const T* chlist, bool bPast) {
  NASSERT(nptr != 0);
  NASSERT(chlist != 0);
  if (!nptr) return nptr;
  static const T s_empty[1] = {0};
  // An empty set matches nothing: true then runs to the end, false stays at the start.
  if (!chlist) chlist = s_empty;
  while (*nptr && InSet(chlist, *nptr) != bPast) ++nptr;
  return (bPast && *nptr) ? nptr + 1 : nptr;
}

// The copy behind every bounded copy: at most min(cchMax-1, cchCount)
// characters, stopping at the source's NUL, then the terminator. A null
// source copies nothing. cchMax must be at least 1.
template <class T>
T* CopyBounded(T* pDst, size_t cchMax, const T* pSrc, size_t cchCount) {
  // One place is kept for the terminator; a cchMax of 0 would wrap to the largest size.
  const size_t limit = std::min(cchMax - 1, cchCount);
  size_t n = 0;
  if (pSrc) {
    for (; n < limit && pSrc[n]; ++n) pDst[n] = pSrc[n];
  }
  pDst[n] = 0;
  return pDst;
}

// The preconditions of the copies and the append; false when nothing may be
// written.
template <class T>
bool CheckCopyArgs(T* pDst, const T* pSrc, size_t cchMaxCount) {
  NASSERT(pDst != 0);
  NASSERT(pSrc != 0);
  NASSERT(pDst != pSrc);
  NASSERT(cchMaxCount > 0);
  NASSERT(cchMaxCount < 1000000);
  // A null source is asserted but does not count as a refusal, as the copy then writes just a
  // terminator.
  return pDst && cchMaxCount > 0;
}

template <class T>
T* StrCopyT(T* pDst, const T* pSrc, size_t cchMaxCount) {
  if (!CheckCopyArgs(pDst, pSrc, cchMaxCount)) return pDst;
  return CopyBounded(pDst, cchMaxCount, pSrc, SIZE_MAX);
}

// Windows counted print: a cut text is not terminated and gives a negative
// count or exactly the buffer count.
template <class T, class VPrint>
int PrintBounded(T* buffer, size_t cchMax, const T* format, va_list args, VPrint vprint) {
  if (!buffer || cchMax == 0) return 0;
  const int n = vprint(buffer, cchMax, format, args);
  // Both forms of a cut text are ended by hand here: with 4 places "abcdef" becomes "abc" and the
  // result is 3, the same as for a text that fits exactly.
  if (n < 0 || static_cast<size_t>(n) >= cchMax) {
    buffer[cchMax - 1] = 0;
    return static_cast<int>(cchMax - 1);
  }
  return n;
}

std::u16string MultiToWide(UINT codePage, const char* psz) {
  if (!psz || !*psz) return {};
  // Each byte gives at most one 16-bit unit.
  const int cch = static_cast<int>(std::strlen(psz)) + 1;
  std::u16string out(static_cast<size_t>(cch), u'\0');
  const int n = MultiByteToWideChar(codePage, 0, psz, -1, out.data(), cch);
  if (n <= 0) return {};
  // With length -1 the count includes the terminator: "abc" gives 4, and 3 characters are kept.
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

size_t WideLen(const char16_t* psz) {
  return std::char_traits<char16_t>::length(psz);
}

// Each 16-bit unit gives at most three bytes (two in code page 932).
std::string WideToMulti(UINT codePage, const char16_t* psz) {
  if (!psz || !*psz) return {};
  const int cb = static_cast<int>(WideLen(psz)) * 3 + 1;
  std::string out(static_cast<size_t>(cb), '\0');
  const int n = WideCharToMultiByte(codePage, 0, psz, -1, out.data(), cb, nullptr, nullptr);
  if (n <= 0) return {};
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

// A file name used as it stands: rooted, relative to '.', or with a drive.
bool IsPathAsItStands(const char* pszFile) {
  // A one-character name, even ".", counts as relative to the folder.
  if (!pszFile[0] || !pszFile[1]) return false;
  return pszFile[0] == '/' || pszFile[0] == '\\' || pszFile[0] == '.' || pszFile[1] == ':';
}

// True when the folder's last separator is its last character; trail bytes of
// double-byte characters are not separators.
bool EndsWithSeparator(const char* pszFolder) {
  const char* pLast = nullptr;
  for (const char* p = pszFolder; *p; ++p) {
    // In code pages such as 932 a trail byte can have the value of a backslash, so lead and trail
    // are stepped over as a pair.
    if (IsDBCSLeadByte(static_cast<BYTE>(*p))) {
      // A lead byte at the very end has no partner; stepping on would pass the terminator.
      if (!p[1]) break;
      ++p;
    } else if (*p == '\\' || *p == '/') {
      pLast = p;
    }
  }
  return pLast && !pLast[1];
}

// The local time, with the time zone settings read afresh.
SYSTEMTIME LocalNow() {
  tzset();
  SYSTEMTIME st;
  GetLocalTime(&st);
  return st;
}

// Gives the count as _vsnprintf returns it, so that NMakePath can tell a cut text from one that
// fits exactly; NSPrintf returns cchMax - 1 for both.
int RawPrint(char* buffer, size_t cch, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = _vsnprintf(buffer, cch, format, args);
  va_end(args);
  return n;
}

}  // namespace

const char* NStrSkipPast(const char* nptr, char ch) {
  return SkipPastT(nptr, ch);
}
const char16_t* NStrSkipPastW(const char16_t* nptr, char16_t ch) {
  return SkipPastT(nptr, ch);
}
const char16_t* NStrSkipPastAnyW(const char16_t* nptr, const char16_t* chlist) {
  return SkipAnyT(nptr, chlist, true);
}
const char* NStrSkip(const char* nptr, char ch) {
  return SkipT(nptr, ch);
}
const char16_t* NStrSkipW(const char16_t* nptr, char16_t ch) {
  return SkipT(nptr, ch);
}
const char16_t* NStrSkipAnyW(const char16_t* nptr, const char16_t* chlist) {
  return SkipAnyT(nptr, chlist, false);
}

// Returns the length of string2 when string1 starts with it, ignoring case: "Abcd" and "aB" give
// 2. No match is -1, since an empty prefix matches with 0.
int NStrMatchPrefixIW(const char16_t* string1, const char16_t* string2) {
  NASSERT(string1 != 0);
  NASSERT(string2 != 0);
  if (!string1 || !string2) return -1;
  int i = 0;
  for (; string2[i]; ++i) {
    if (!string1[i] || towlower(string1[i]) != towlower(string2[i])) return -1;
  }
  return i;
}

char* NStrCopy(char* pDst, const char* pSrc, size_t cchMaxCount) {
  return StrCopyT(pDst, pSrc, cchMaxCount);
}

char16_t* NStrCopyW(char16_t* pDst, const char16_t* pSrc, size_t cchMaxCount) {
  return StrCopyT(pDst, pSrc, cchMaxCount);
}

char* NStrCopyN(char* pDst, size_t cchMaxCount, const char* pSrc, size_t cchCount) {
  const bool canWrite = CheckCopyArgs(pDst, pSrc, cchMaxCount);
  NASSERT(cchCount < cchMaxCount);
  return canWrite ? CopyBounded(pDst, cchMaxCount, pSrc, cchCount) : pDst;
}

char* NStrCat(char* pDst, const char* pSrc, size_t cchMaxCount) {
  if (!CheckCopyArgs(pDst, pSrc, cchMaxCount)) return pDst;
  // The search stops one short of the capacity, so at least one place is left for the terminator
  // even if pDst has none.
  size_t len = 0;
  while (len < cchMaxCount - 1 && pDst[len]) ++len;
  // With capacity 8, "abcde" leaves 3 places, so adding "xyz" gives "abcdexy".
  CopyBounded(pDst + len, cchMaxCount - len, pSrc, SIZE_MAX);
  return pDst;
}

int NVSPrintf(char* buffer, size_t cchMax, const char* format, va_list args) {
  return PrintBounded(buffer, cchMax, format, args, _vsnprintf);
}

int NVSPrintfW(char16_t* buffer, size_t cchMax, const char16_t* format, va_list args) {
  return PrintBounded(buffer, cchMax, format, args, _vsnwprintf);
}

int NSPrintf(char* buffer, size_t cchMax, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = NVSPrintf(buffer, cchMax, format, args);
  va_end(args);
  return n;
}

int NSPrintfW(char16_t* buffer, size_t cchMax, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = NVSPrintfW(buffer, cchMax, format, args);
  va_end(args);
  return n;
}

// The file form has no slashes, colons or spaces, as in "310204_050607", and needs 14 places with
// the terminator; the other, "31/02/04 05:06:07", needs 18.
int NFormatTimeStamp(char* pszText, size_t cchTextMax, const SYSTEMTIME& st, bool bFileName) {
  return NSPrintf(pszText, cchTextMax,
                  bFileName ? "%02d%02d%02d_%02d%02d%02d" : "%02d/%02d/%02d %02d:%02d:%02d", st.wYear % 100,
                  st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

int NFormatTimeStampW(char16_t* pszText, size_t cchTextMax, const SYSTEMTIME& st, bool bFileName) {
  return NSPrintfW(pszText, cchTextMax,
                   bFileName ? u"%02d%02d%02d_%02d%02d%02d" : u"%02d/%02d/%02d %02d:%02d:%02d",
                   st.wYear % 100, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

char* NGetTimeStampText(char* pszText, size_t cchTextMax, bool bFileName) {
  NASSERT(pszText != 0);
  NASSERT(cchTextMax != 0);
  NFormatTimeStamp(pszText, cchTextMax, LocalNow(), bFileName);
  return pszText;
}

char16_t* NGetTimeStampTextW(char16_t* pszText, size_t cchTextMax, bool bFileName) {
  NASSERT(pszText != 0);
  NASSERT(cchTextMax != 0);
  NFormatTimeStampW(pszText, cchTextMax, LocalNow(), bFileName);
  return pszText;
}

bool NMakePath(char* pDst, size_t cchDst, const char* pszFolder, const char* pszFile) {
  if (!pDst || !pszFolder || cchDst < 1 || !pszFile) {
    NASSERT(0);
    return false;
  }
  if (IsPathAsItStands(pszFile) || !*pszFolder) {
    NStrCopy(pDst, pszFile, cchDst);
    return true;
  }
  const int n = RawPrint(pDst, cchDst, EndsWithSeparator(pszFolder) ? "%s%s" : "%s\\%s", pszFolder, pszFile);
  // A result equal to cchDst filled the buffer without a terminator, so it counts as cut; the cut
  // text is ended and stays in pDst.
  if (n < 1 || static_cast<size_t>(n) >= cchDst) {
    pDst[cchDst - 1] = 0;
    return false;
  }
  return true;
}

std::string NMakePathString(const char* pszFolder, const char* pszFile) {
  // The buffer starts zeroed, so a null argument gives an empty string.
  char szPath[MAX_PATH] = {};
  NMakePath(szPath, sizeof szPath, pszFolder, pszFile);
  return szPath;
}

std::u16string NToWString(const char* psz) {
  return MultiToWide(CP_ACP, psz);
}
std::u16string NToWString(const std::string& str) {
  return NToWString(str.c_str());
}
std::u16string NUtf8ToWString(const char* psz) {
  return MultiToWide(CP_UTF8, psz);
}

std::string NToString(const char16_t* psz) {
  return WideToMulti(CP_ACP, psz);
}

std::string NToString(const std::u16string& str) {
  return NToString(str.c_str());
}

std::string NToUtf8String(const char16_t* psz) {
  return WideToMulti(CP_UTF8, psz);
}

}  // namespace qvk

void StrCopyN(char* pDst, size_t cchDst, const char* pSrc, size_t cchCount) {
  // Unlike NStrCopyN this asserts nothing and silently skips a null destination or a capacity of
  // 0.
  if (pDst && cchDst > 0) qvk::CopyBounded(pDst, cchDst, pSrc, cchCount);
}

// The destination must have room for MAX_PATH characters, as no size is passed.
void CopyPath(char* pDst, const char* pSrc) {
  StrCopyN(pDst, MAX_PATH, pSrc, SIZE_MAX);
}

bool NGetSystemFileTime(FILETIME* pFileTime) {
  if (!pFileTime) return false;
  SYSTEMTIME st;
  // This is UTC, unlike the time stamp texts, which use local time.
  GetSystemTime(&st);
  return SystemTimeToFileTime(&st, pFileTime) != FALSE;
}
