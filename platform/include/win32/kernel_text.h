// Kernel component: code pages.
//
// The ANSI code page is 932: Shift-JIS with the Windows extensions (NEC and
// IBM rows, user-defined characters U+E000-U+E757, single bytes 0x80, 0xA0 and
// 0xFD-0xFF as U+0080, U+F8F0 and U+F8F1-U+F8F3). Wide text is UTF-16.
#pragma once

#include "types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_NO_BEST_FIT_CHARS 0x00000400u
#define WC_ERR_INVALID_CHARS 0x00000080u

// 932.
UINT GetACP();
// True for the lead bytes of code page 932 (0x81-0x9F, 0xE0-0xFC).
BOOL IsDBCSLeadByte(BYTE testChar);

// Code pages CP_ACP, CP_OEMCP, CP_THREAD_ACP, 932 and CP_UTF8; others fail with
// ERROR_INVALID_PARAMETER. A length of -1 converts up to and with the NUL and
// counts it; an output size of 0 asks for the count needed. Too small an output
// gives 0 with ERROR_INSUFFICIENT_BUFFER.
// Bytes that are no character become U+30FB in 932 and U+FFFD in UTF-8, or,
// with MB_ERR_INVALID_CHARS, fail with ERROR_NO_UNICODE_TRANSLATION.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength, LPWSTR wide,
                        int wideSize);
// Characters that 932 cannot hold become the default character ('?' unless one
// is given) and set *usedDefaultChar. For CP_UTF8 the default character
// arguments must be null; a lone surrogate becomes U+FFFD.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte,
                        int multiByteSize, LPCSTR defaultChar, LPBOOL usedDefaultChar);
