// Kernel component: INI profile files.
//
// The file is 8-bit text (code page 932) read from disk at every call; LF or
// CR LF line ends. "[section]" lines open sections, "key=value" lines hold
// values, lines beginning with ';' and other lines are kept but never match.
// Section and key names compare without regard to case, spaces around names
// and values are trimmed, and the first matching section and key win.
// A bare file name is taken in the current folder (there is no Windows folder).
// All calls are serialised within the process. A write reads the file, puts
// the whole new text into a temporary file beside it and renames that over
// it, so a crash or a failed write leaves the old file as it was.
#pragma once

#include "types.h"

// Copies the value, or the default (trailing spaces removed; null is ""),
// with one pair of enclosing quotes (" or ') stripped, cut to size - 1
// characters. Returns the characters copied (size - 1 when cut).
// A null section lists the section names, a null key the keys of the section,
// each NUL-terminated with one more NUL at the end (size - 2 when cut).
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName);
// The value's leading number: optional blanks and sign, then decimal digits,
// or hexadecimal after "0x"; 0 when it starts with anything else. Computed in
// 32 bits, so "0xFF000000" comes back as that bit pattern. The default when missing.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// Replaces the first matching key's line, or adds "key=value" behind the last
// value of the section, or adds the section at the end of the file; creates the
// file (CR LF line ends) but not its folder. A null value deletes the key, a
// null key deletes the section with its lines. Every other line is kept as it
// was. FALSE on failure with the system's reason.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// The section's lines that are not blank ("key=value" and any other line,
// trimmed), each NUL-terminated with one more NUL at the end (size - 2 when cut).
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR returned, DWORD size, LPCSTR fileName);
// Replaces the section's lines with the NUL-separated lines of the text (ended
// by an empty one), in one write; adds the section at the end when missing.
BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR text, LPCSTR fileName);
