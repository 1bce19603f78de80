// The Windows C run time as the program relies on it, where the C library of
// Linux behaves differently: formatted printing with its cut and wide-text
// rules, case-insensitive compares, the UTF-16 string functions, the random
// generator, path splitting and threads.
#pragma once

#include "types.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
// Before the wcs* overloads below: the standard library takes the address of
// ::wcstol and its siblings, which must not be overloaded yet.
#include <string>

#ifndef __stdcall
#define __stdcall
#endif
#ifndef __cdecl
#define __cdecl
#endif

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Formatted printing with the Windows rules. A text that fits with its NUL is
// written and its length returned; one of exactly `count` characters is written
// without a NUL and `count` returned; a longer one is cut at `count` characters,
// without a NUL, and -1 returned. An invalid format (or %n) gives -1.
// Conversions: 'l' on integers is 32 bits, "I64"/"ll" 64 bits, "I" and 'z'
// pointer-sized; %p prints 16 upper-case hex digits.
// 8-bit forms: %s and %hs are 8-bit text, %S and %ls UTF-16 (converted to 932);
// %c 8-bit, %C and %lc a UTF-16 unit.
// Wide forms: %s and %ls are UTF-16, %S and %hs 8-bit text (read as 932);
// %c and %lc a UTF-16 unit, %C and %hc an 8-bit character.
int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
int _snprintf(char* buffer, size_t count, const char* format, ...);
int _vsnwprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args);
int _snwprintf(char16_t* buffer, size_t count, const char16_t* format, ...);

// Case-insensitive compares folding 'A'-'Z' to lower case, byte by byte as
// unsigned values.
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
// The same over code page 932 characters: a lead byte and its trail byte form
// one character, and full-width Latin capitals fold to their small letters.
int _mbsicmp(const unsigned char* a, const unsigned char* b);
int _mbsicmp(const char* a, const char* b);
// As _mbsicmp over at most `count` bytes of a.
int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t count);
int _mbsnbicmp(const char* a, const char* b, size_t count);
// True for 'A'-'Z' and the full-width capitals 0x8260-0x8279.
int _ismbcupper(unsigned int c);

// UTF-16 string functions (the C library's wcs* are 32-bit here).
size_t wcslen(const char16_t* s);
char16_t* wcscpy(char16_t* dest, const char16_t* src);
char16_t* wcsncpy(char16_t* dest, const char16_t* src, size_t count);
int wcscmp(const char16_t* a, const char16_t* b);
int wcsncmp(const char16_t* a, const char16_t* b, size_t count);
const char16_t* wcschr(const char16_t* s, char16_t c);
char16_t* wcschr(char16_t* s, char16_t c);
const char16_t* wcsrchr(const char16_t* s, char16_t c);
char16_t* wcsrchr(char16_t* s, char16_t c);
const char16_t* wcsstr(const char16_t* s, const char16_t* find);
char16_t* wcsstr(char16_t* s, const char16_t* find);
// Folds 'A'-'Z' to lower case, unit by unit.
int _wcsicmp(const char16_t* a, const char16_t* b);
// Change 'A'-'Z' or 'a'-'z' only, as in the "C" locale.
char16_t towlower(char16_t c);
char16_t towupper(char16_t c);
// Number parsing as strtol/strtoul/strtod (ASCII digits, blanks and signs; a
// base of 0 detects "0x" and "0").
int _wtoi(const char16_t* s);
LONG wcstol(const char16_t* s, char16_t** end, int base);
ULONG wcstoul(const char16_t* s, char16_t** end, int base);
double wcstod(const char16_t* s, char16_t** end);

// rand and srand are the layer's, with the Windows generator: a per-thread
// state starting at seed 1, s = s * 214013 + 2531011, result (s >> 16) & 0x7FFF.
#undef RAND_MAX
#define RAND_MAX 0x7FFF

// The C library's time() is the layer's too: it reads the same clock as
// GetSystemTime, so the test clock drives it.

// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is 0
// or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);

// The absolute path of `relative` (the current folder when null or empty) into
// `absolute`, or into a new malloc'd buffer when that is null. Null when it
// does not fit in `size`.
char* _fullpath(char* absolute, const char* relative, size_t size);
// Splits a path into drive ("C:"), folder (with its trailing separator), name
// and extension (with its dot); any output may be null. Code page 932 aware.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// Joins the parts, adding ':' after a drive letter, '\' after a folder and '.'
// before an extension where missing; the result is cut to _MAX_PATH - 1.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

// Starts a thread as CreateThread does; its handle, or 0 on failure.
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(WINAPI* start)(void*), void* argument,
                         unsigned initFlag, unsigned* threadId);
