// DIB sections and the memory contexts they are selected into.
#include "Bitmaps.h"
#include "TextState.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The address of this struct serves as its HBITMAP. record.bmBits points into pixels, so the
// vector must not be resized once the record is filled.
struct Bitmap {
  BITMAP record{};
  std::vector<uint8_t> pixels;
  // The one context holding this bitmap, or null. It mirrors MemoryContext::selected, and both
  // sides must change together under g_lock.
  HDC selectedInto = nullptr;
  bool topDown = false;
};

struct MemoryContext {
  HBITMAP selected = nullptr;
};

// Guards both maps and the links between their entries. It is not recursive, so code holding it
// must not call another function here that takes it.
std::mutex g_lock;
std::map<HBITMAP, std::unique_ptr<Bitmap>> g_bitmaps;
std::map<HDC, std::unique_ptr<MemoryContext>> g_contexts;
// What a new memory context holds: a 1x1 monochrome bitmap, never deleted.
Bitmap g_stockBitmap{{OBJ_BITMAP, 1, 1, 2, 1, 1, nullptr}, {}, nullptr};
// This handle is not in g_bitmaps, so lookups miss it and callers test for it separately. Its
// selectedInto stays null, which lets any number of contexts hold it at once.
HBITMAP StockBitmap() {
  return reinterpret_cast<HBITMAP>(&g_stockBitmap);
}

// Bounds the size arithmetic: at 32 bits per pixel the widest row is 65536 bytes, well within a
// LONG.
constexpr LONG kMaxSide = 16384;

}  // namespace

HDC CreateCompatibleDC(HDC) {
  auto context = std::make_unique<MemoryContext>();
  context->selected = StockBitmap();
  // Taken before the move, which leaves context null. The struct itself stays at the same heap
  // address, so the handle remains valid.
  HDC handle = reinterpret_cast<HDC>(context.get());
  std::lock_guard guard(g_lock);
  g_contexts.emplace(handle, std::move(context));
  return handle;
}

BOOL DeleteDC(HDC dc) {
  gdi::ForgetTextState(dc);
  std::lock_guard guard(g_lock);
  auto it = g_contexts.find(dc);
  if (it == g_contexts.end()) return FALSE;
  auto bitmap = g_bitmaps.find(it->second->selected);
  // Without this the bitmap would still count as selected, and DeleteBitmap would refuse it for
  // good.
  if (bitmap != g_bitmaps.end()) bitmap->second->selectedInto = nullptr;
  g_contexts.erase(it);
  return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // A negative height means the rows run from the top: -480 gives 480 rows and topDown set.
  const LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biPlanes != 1 || h.biWidth <= 0 ||
      height <= 0 || h.biWidth > kMaxSide || height > kMaxSide ||
      (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32))
    return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  // Rows are padded to whole 4-byte units. Three pixels of 24 bits are 72 bits; (72 + 31) / 32 is
  // 3, so the row takes 12 bytes rather than 9.
  const LONG stride = ((h.biWidth * h.biBitCount + 31) / 32) * 4;
  bitmap->pixels.assign(static_cast<size_t>(stride) * height, 0);
  bitmap->record = BITMAP{0, h.biWidth, height, stride, 1, h.biBitCount, bitmap->pixels.data()};
  bitmap->topDown = h.biHeight < 0;
  // The caller draws directly through this pointer, which is valid until DeleteBitmap frees the
  // pixels.
  if (bits != nullptr) *bits = bitmap->pixels.data();
  HBITMAP handle = reinterpret_cast<HBITMAP>(bitmap.get());
  std::lock_guard guard(g_lock);
  g_bitmaps.emplace(handle, std::move(bitmap));
  return handle;
}

namespace gdi {

bool IsBitmap(HGDIOBJ object) {
  std::lock_guard guard(g_lock);
  return object == StockBitmap() || g_bitmaps.count(static_cast<HBITMAP>(object)) != 0;
}

bool SelectedBitmap(HDC dc, BITMAP& record, bool& topDown) {
  std::lock_guard guard(g_lock);
  auto context = g_contexts.find(dc);
  if (context == g_contexts.end()) return false;
  auto bitmap = g_bitmaps.find(context->second->selected);
  if (bitmap == g_bitmaps.end()) return false;
  // Only the record is copied; its bmBits still points at the live pixels. DeleteBitmap refuses a
  // selected bitmap, so they last while the selection does.
  record = bitmap->second->record;
  topDown = bitmap->second->topDown;
  return true;
}

HGDIOBJ SelectBitmap(HDC dc, HGDIOBJ object) {
  std::lock_guard guard(g_lock);
  auto context = g_contexts.find(dc);
  HBITMAP wanted = static_cast<HBITMAP>(object);
  auto bitmap = g_bitmaps.find(wanted);
  const bool stock = wanted == StockBitmap();
  if (context == g_contexts.end() || (bitmap == g_bitmaps.end() && !stock)) return nullptr;
  // A bitmap can be in one context at a time, but selecting it again into the same one is allowed.
  if (!stock && bitmap->second->selectedInto != nullptr && bitmap->second->selectedInto != dc) return nullptr;
  HBITMAP previous = context->second->selected;
  auto old = g_bitmaps.find(previous);
  // The old link is cleared before the new one is set. When the same bitmap is selected again, the
  // reverse order would leave it marked as free while still in use.
  if (old != g_bitmaps.end()) old->second->selectedInto = nullptr;
  if (!stock) bitmap->second->selectedInto = dc;
  context->second->selected = wanted;
  return previous;
}

BOOL DeleteBitmap(HGDIOBJ object) {
  std::lock_guard guard(g_lock);
  auto it = g_bitmaps.find(static_cast<HBITMAP>(object));
  // The stock bitmap is refused here too, since it is not in the map.
  if (it == g_bitmaps.end() || it->second->selectedInto != nullptr) return FALSE;
  g_bitmaps.erase(it);
  return TRUE;
}

int DescribeBitmap(HANDLE object, int size, LPVOID out) {
  std::lock_guard guard(g_lock);
  HBITMAP handle = static_cast<HBITMAP>(object);
  const Bitmap* bitmap = handle == StockBitmap() ? &g_stockBitmap : nullptr;
  auto it = g_bitmaps.find(handle);
  if (it != g_bitmaps.end()) bitmap = it->second.get();
  if (bitmap == nullptr) return 0;
  // A null buffer asks for the size needed, so it is answered before size is checked.
  if (out == nullptr) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(out, &bitmap->record, sizeof(BITMAP));
  return sizeof(BITMAP);
}

}  // namespace gdi
