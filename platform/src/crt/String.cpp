/*
 * Compares, searches, copies and parses text as plain bytes, code page 932 characters or UTF-16
 * units. Case folding ignores the locale: it covers ASCII letters and, for code page 932,
 * full-width Latin capitals. The unbounded _stricmp, _mbsicmp and wcscmp pass the largest count to
 * their bounded forms. UTF-16 numbers go through the C library's narrow parsers by way of
 * ParseAscii.
 */
#include "../kernel/CodePage.h"

#include <win32/crt.h>

#include <cstring>
#include <string>

namespace {

int LowerAscii(int c) {
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The next code page 932 character of a text, folded: ASCII capitals and
// full-width capitals become their small letters.
unsigned NextFolded(const unsigned char*& p) {
  unsigned c = *p++;
  // A lead byte right before the NUL is taken as a single character; pairing it would step over
  // the end of the text.
  if (kernel::IsCp932Lead(static_cast<unsigned char>(c)) && *p != 0) {
    c = (c << 8) | *p++;
    // Full-width small letters lie 0x21 after their capitals: 0x8260 becomes 0x8281.
    return c >= 0x8260 && c <= 0x8279 ? c + 0x21 : c;
  }
  return static_cast<unsigned>(LowerAscii(static_cast<int>(c)));
}

// Parses the ASCII start of a UTF-16 text with a narrow parser and maps the
// end back: non-ASCII units end the number as any other stray character does.
template <typename Result, typename Parse>
Result ParseAscii(const char16_t* s, char16_t** end, Parse parse) {
  std::string ascii;
  for (const char16_t* p = s; *p != 0 && *p < 0x80; ++p) ascii += static_cast<char>(*p);
  char* narrowEnd = nullptr;
  const Result value = parse(ascii.c_str(), &narrowEnd);
  // Each unit copied became one byte, so the narrow offset fits the UTF-16 text too: 2 for "12x".
  // When no number is found the offset is 0 and the end is s itself.
  if (end != nullptr) *end = const_cast<char16_t*>(s + (narrowEnd - ascii.c_str()));
  return value;
}

}  // namespace

int _stricmp(const char* a, const char* b) {
  return _strnicmp(a, b, static_cast<size_t>(-1));
}

// Bytes are compared unsigned, so values above 0x7F sort after ASCII. The result is the difference
// of the folded bytes, and a shared NUL ends the loop before count.
int _strnicmp(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const int x = LowerAscii(static_cast<unsigned char>(a[i]));
    const int y = LowerAscii(static_cast<unsigned char>(b[i]));
    if (x != y || x == 0) return x - y;
  }
  return 0;
}

int _mbsicmp(const unsigned char* a, const unsigned char* b) {
  return _mbsnbicmp(a, b, static_cast<size_t>(-1));
}

// Compares whole characters and returns -1, 0 or 1. count is in bytes of a and is checked between
// characters, so a double-byte character that begins inside the limit is compared in full.
int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t count) {
  const unsigned char* start = a;
  while (static_cast<size_t>(a - start) < count) {
    const unsigned x = NextFolded(a);
    const unsigned y = NextFolded(b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

int _mbsicmp(const char* a, const char* b) {
  return _mbsicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
}

int _mbsnbicmp(const char* a, const char* b, size_t count) {
  return _mbsnbicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b),
                    count);
}

// Takes a double-byte character with its lead byte in the high eight bits, the form NextFolded
// builds.
int _ismbcupper(unsigned int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0x8260 && c <= 0x8279);
}

size_t wcslen(const char16_t* s) {
  return std::char_traits<char16_t>::length(s);
}

char16_t* wcscpy(char16_t* dest, const char16_t* src) {
  std::char_traits<char16_t>::copy(dest, src, wcslen(src) + 1);
  return dest;
}

// Fills the rest of dest with NULs, but adds none when src has count units or more.
char16_t* wcsncpy(char16_t* dest, const char16_t* src, size_t count) {
  size_t i = 0;
  for (; i < count && src[i] != 0; ++i) dest[i] = src[i];
  for (; i < count; ++i) dest[i] = 0;
  return dest;
}

int wcscmp(const char16_t* a, const char16_t* b) {
  return wcsncmp(a, b, static_cast<size_t>(-1));
}

int wcsncmp(const char16_t* a, const char16_t* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) return 0;
  }
  return 0;
}

// The match is tested before the end, so a search for 0 finds the terminator; wcsrchr keeps the
// same order.
const char16_t* wcschr(const char16_t* s, char16_t c) {
  for (;; ++s) {
    if (*s == c) return s;
    if (*s == 0) return nullptr;
  }
}

char16_t* wcschr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(wcschr(static_cast<const char16_t*>(s), c));
}

const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  const char16_t* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (*s == 0) return found;
  }
}

char16_t* wcsrchr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(wcsrchr(static_cast<const char16_t*>(s), c));
}

const char16_t* wcsstr(const char16_t* s, const char16_t* find) {
  const size_t length = wcslen(find);
  // An empty find matches at once, even in an empty s, hence the second condition.
  for (; *s != 0 || length == 0; ++s) {
    if (wcsncmp(s, find, length) == 0) return s;
  }
  return nullptr;
}

char16_t* wcsstr(char16_t* s, const char16_t* find) {
  return const_cast<char16_t*>(wcsstr(static_cast<const char16_t*>(s), find));
}

int _wcsicmp(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    const int x = towlower(*a);
    const int y = towlower(*b);
    if (x != y || x == 0) return x - y;
  }
}

char16_t towlower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
}

char16_t towupper(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
}

int _wtoi(const char16_t* s) {
  // Inherits the clamping of wcstol: "3000000000" gives 2147483647.
  return static_cast<int>(wcstol(s, nullptr, 10));
}

LONG wcstol(const char16_t* s, char16_t** end, int base) {
  const long value =
      ParseAscii<long>(s, end, [base](const char* text, char** e) { return std::strtol(text, e, base); });
  // LONG is 32 bits: out-of-range values clamp as the Windows run time does.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(value);
}

ULONG wcstoul(const char16_t* s, char16_t** end, int base) {
  const unsigned long value = ParseAscii<unsigned long>(
      s, end, [base](const char* text, char** e) { return std::strtoul(text, e, base); });
  // strtoul accepts a minus sign and returns the negated value, which looks like a large positive
  // one, so the sign is read again from the text after the same white space.
  const bool negative = [s] {
    const char16_t* p = s;
    while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
    return *p == u'-';
  }();
  // 32-bit: a value beyond it is ULONG_MAX; a negated one wraps as in 32 bits.
  if (negative) {
    // With a 64-bit long, "-1" parses to 2^64 - 1, which gives magnitude 1 and the result
    // 4294967295; "-5000000000" has magnitude 5000000000 and clamps.
    const long long magnitude = -static_cast<long long>(value);
    return magnitude > static_cast<long long>(UINT32_MAX) ? UINT32_MAX : static_cast<ULONG>(-magnitude);
  }
  return value > UINT32_MAX ? UINT32_MAX : static_cast<ULONG>(value);
}

double wcstod(const char16_t* s, char16_t** end) {
  return ParseAscii<double>(s, end, [](const char* text, char** e) { return std::strtod(text, e); });
}
