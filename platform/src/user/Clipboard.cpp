// The clipboard: CF_TEXT in code page 932, kept by the host. The block given
// to SetClipboardData, or made by GetClipboardData, belongs to the clipboard
// until it is emptied or replaced.
#include <layer/host.h>

#include "Controls.h"
#include "UserState.h"

#include <cstring>
#include <thread>

namespace {

// Passes text between the program's memory blocks and the host's clipboard. A thread must open the
// clipboard before it empties, sets or gets data, and OpenedHere checks that. g_lock guards the
// open flag and the opener; g_data is changed only after that check, so the opening thread alone
// touches it.
std::mutex g_lock;
bool g_open = false;
std::thread::id g_opener;
HGLOBAL g_data = nullptr;

bool OpenedHere() {
  std::lock_guard guard(g_lock);
  if (g_open && g_opener == std::this_thread::get_id()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

void ReplaceData(HGLOBAL data) {
  HGLOBAL old = std::exchange(g_data, data);
  // Setting the block that is already held must not free it.
  if (old != nullptr && old != data) GlobalFree(old);
}

// The text of a block: up to its terminator or its end.
std::string TextOf(HGLOBAL data) {
  const char* bytes = static_cast<const char*>(GlobalLock(data));
  if (bytes == nullptr) return {};
  // The block's size bounds the search, so text without a terminator ends with the block.
  std::string text(bytes, strnlen(bytes, GlobalSize(data)));
  GlobalUnlock(data);
  return text;
}

HGLOBAL BlockOf(const std::string& text) {
  // The extra zeroed byte is the terminator; empty text still gets a block of one byte.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
  if (char* bytes = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(bytes, text.data(), text.size());
    GlobalUnlock(block);
  }
  return block;
}

}  // namespace

BOOL OpenClipboard(HWND) {
  std::lock_guard guard(g_lock);
  // The same thread may open again, but openings are not counted: one CloseClipboard ends them.
  if (g_open && g_opener != std::this_thread::get_id()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  g_open = true;
  g_opener = std::this_thread::get_id();
  return TRUE;
}

BOOL CloseClipboard() {
  if (!OpenedHere()) return FALSE;
  std::lock_guard guard(g_lock);
  g_open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!OpenedHere()) return FALSE;
  ReplaceData(nullptr);
  return layer::CurrentHost().SetClipboardText(std::string());
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!OpenedHere()) return nullptr;
  if (format != CF_TEXT || data == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // The host takes the text first; if it refuses, the block still belongs to the caller.
  if (!layer::CurrentHost().SetClipboardText(TextOf(data))) return nullptr;
  ReplaceData(data);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!OpenedHere()) return nullptr;
  std::string text;
  if (format != CF_TEXT || !layer::CurrentHost().GetClipboardText(&text)) return nullptr;
  HGLOBAL block = BlockOf(text);
  // Frees the block from an earlier call, so a handle got before is no longer valid.
  ReplaceData(block);
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::string text;
  return format == CF_TEXT && layer::CurrentHost().GetClipboardText(&text) && !text.empty();
}

namespace user {

bool CopyToClipboard(HWND owner, const std::string& text) {
  if (!OpenClipboard(owner)) return false;
  HGLOBAL block = BlockOf(text);
  bool copied = block != nullptr && EmptyClipboard() && SetClipboardData(CF_TEXT, block) != nullptr;
  // Only a successful SetClipboardData takes the block over; otherwise it is freed here.
  if (!copied && block != nullptr) GlobalFree(block);
  CloseClipboard();
  return copied;
}

}  // namespace user
