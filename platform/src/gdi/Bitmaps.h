// The bitmap side of the object functions: DIB sections selected into
// memory contexts. Each answers as the object function does for a bitmap, and
// a null result or false for a handle that names no bitmap.
#pragma once

#include <win32.h>

namespace gdi {

HGDIOBJ SelectBitmap(HDC dc, HGDIOBJ object);
bool DeleteBitmap(HGDIOBJ object);
int GetBitmapObject(HGDIOBJ object, int size, LPVOID buffer);

}  // namespace gdi
