// What the object functions and text drawing need of the bitmaps.
#pragma once

#include <win32.h>

namespace gdi {

bool IsBitmap(HGDIOBJ object);
// The record and row order of the bitmap selected into a memory context;
// false for other contexts and for the stock bitmap.
bool SelectedBitmap(HDC dc, BITMAP& record, bool& topDown);
// SelectObject, DeleteObject and GetObjectA for bitmaps.
HGDIOBJ SelectBitmap(HDC dc, HGDIOBJ object);
BOOL DeleteBitmap(HGDIOBJ object);
int DescribeBitmap(HANDLE object, int size, LPVOID out);

}  // namespace gdi
