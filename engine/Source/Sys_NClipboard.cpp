#include "Sys_NClipboard.h"

#include <win32.h>

#include <cstring>

namespace qvk {

void NCopyToClipboard(const char* text) {
  if (text == nullptr || !OpenClipboard(nullptr)) return;
  size_t length = std::strlen(text);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, length + 1);
  if (char* bytes = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(bytes, text, length + 1);
    GlobalUnlock(block);
    EmptyClipboard();
    // The clipboard owns the block once it takes it; a refused block is ours to free.
    if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
  } else if (block != nullptr) {
    GlobalFree(block);
  }
  CloseClipboard();
}

}  // namespace qvk
