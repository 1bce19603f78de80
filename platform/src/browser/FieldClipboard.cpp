/*
 * Converts between UTF-16 and code page 932, each way with one call that only measures and a
 * second that fills a buffer of that size.
 */
#include "FieldClipboard.h"

#include "user/Controls.h"

#include <win32.h>

#include <cstring>

namespace layer::browser {

bool CopyText(const std::u16string& text) {
  if (text.empty()) return false;
  const int length =
      WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                      nullptr);
  return user::CopyToClipboard(nullptr, bytes);
}

std::u16string PasteText() {
  if (!OpenClipboard(nullptr)) return {};
  std::string bytes;
  // The handle belongs to the clipboard, so it is unlocked but not freed, and its text is copied
  // before the clipboard closes.
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* text = static_cast<const char*>(GlobalLock(data))) {
      // GlobalSize bounds the scan, since the block may be larger than its text.
      bytes.assign(text, strnlen(text, GlobalSize(data)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  const int length = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string text(static_cast<size_t>(std::max(length, 0)), u'\0');
  MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
  return text;
}

}  // namespace layer::browser
