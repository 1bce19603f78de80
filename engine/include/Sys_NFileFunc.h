// Free file and folder functions of the engine, and the two emptiness tests.
// Paths are 8-bit text in code page 932.
#pragma once

#include <win32.h>

namespace qvk {

// DeleteFileA.
bool NDeleteFile(const char* path);
// The size's low 32 bits of a file opened for reading; 0xFFFFFFFF (and
// 0xFFFFFFFF as the high word) when it cannot be opened.
DWORD NGetFileSize(const char* path, LPDWORD sizeHigh);
// GetFileTime of the file opened for reading; each out value may be null.
bool NGetFileTime(const char* path, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
// Creates every missing folder of the path, one level at a time ('/' and '\'
// both separate; trailing separators are ignored); stops silently at the first
// level it cannot create. The everyone flag changes nothing on this platform.
void NCreateDirectory(const char* path, bool everyone);

}  // namespace qvk

// True for a null pointer or an empty string.
bool IsStrEmpty(const char* text);
bool IsStrEmptyW(const char16_t* text);
