// The object functions, dispatched on the kind of object a handle names.
#include "Bitmaps.h"
#include "TextState.h"

#include <algorithm>
#include <cstring>

int GetObjectA(HANDLE object, int size, LPVOID buffer) {
  std::shared_ptr<gdi::Font> font = gdi::FindFont(object);
  // A handle that names no live font goes to the bitmap code, which decides the result.
  if (!font) return gdi::DescribeBitmap(object, size, buffer);
  constexpr int kSize = sizeof(LOGFONTA);
  if (buffer == nullptr) return kSize;
  // A negative size copies nothing, and one larger than the structure copies just the structure.
  const int copied = std::clamp(size, 0, kSize);
  std::memcpy(buffer, &font->requested, static_cast<size_t>(copied));
  return copied;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (gdi::DeleteFont(object)) return TRUE;
  return gdi::DeleteBitmap(object);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  std::shared_ptr<gdi::Font> font = gdi::FindFont(object);
  if (!font) return gdi::SelectBitmap(dc, object);
  HGDIOBJ previous = nullptr;
  gdi::WithTextState(dc, [&](gdi::TextState& state) {
    previous = state.fontHandle;
    state.fontHandle = object;
    // The context shares ownership of the font, so deleting the handle does not free a font that
    // is still selected.
    state.font = font;
  });
  return previous;
}
