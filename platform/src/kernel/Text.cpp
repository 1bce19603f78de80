/*
 * Implements the Win32 conversions between UTF-16 and either code page 932 or UTF-8. Each
 * conversion resolves the code page, checks arguments and flags, converts the whole input into a
 * temporary string and leaves the count or the copy to Deliver. Failures return 0 with the last
 * error set.
 */
#include "CodePage.h"

#include <win32/kernel.h>

#include <cstring>
#include <optional>

using namespace kernel;

namespace {

enum class CodePage { kCp932, kUtf8 };

// The ANSI, OEM and thread code pages all mean 932, in line with GetACP. Any other number, such as
// 1252, fails.
std::optional<CodePage> Resolve(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case 932:
      return CodePage::kCp932;
    case CP_UTF8:
      return CodePage::kUtf8;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return std::nullopt;
  }
}

bool FlagsAllowed(DWORD flags, DWORD allowed) {
  if ((flags & ~allowed) == 0) return true;
  SetLastError(ERROR_INVALID_FLAGS);
  return false;
}

// Copies a converted text into the caller's buffer by the Windows count rules.
template <typename Char>
int Deliver(const std::basic_string<Char>& text, Char* out, int outSize) {
  // The count is in units of Char, and a size of 0 only asks for it. No NUL is added: "abc" gives
  // 3 with length 3, but 4 with length -1, where the caller has counted the terminator in. A
  // buffer that is too small is left untouched.
  const int count = static_cast<int>(text.size());
  if (outSize == 0) return count;
  if (count > outSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, text.data(), text.size() * sizeof(Char));
  return count;
}

template <typename Char>
bool ValidArguments(const void* in, int inLength, const Char* out, int outSize) {
  // A negative input length passes, as it means NUL-terminated text, while 0 is an error.
  // Converting in place is refused.
  if (in != nullptr && inLength != 0 && outSize >= 0 && (out != nullptr || outSize == 0) &&
      static_cast<const void*>(in) != static_cast<const void*>(out)) {
    return true;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

UINT GetACP() {
  return 932;
}

BOOL IsDBCSLeadByte(BYTE testChar) {
  return IsCp932Lead(testChar) ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength, LPWSTR wide,
                        int wideSize) {
  const std::optional<CodePage> page = Resolve(codePage);
  if (!page || !ValidArguments(multiByte, multiByteLength, wide, wideSize)) return 0;
  // Of these flags only MB_ERR_INVALID_CHARS has an effect below; the others are accepted and
  // change nothing.
  const DWORD allowed =
      *page == CodePage::kUtf8 ? MB_ERR_INVALID_CHARS : MB_PRECOMPOSED | 0x2 | 0x4 | MB_ERR_INVALID_CHARS;
  if (!FlagsAllowed(flags, allowed)) return 0;
  const size_t length =
      multiByteLength < 0 ? std::strlen(multiByte) + 1 : static_cast<size_t>(multiByteLength);
  const std::string_view in(multiByte, length);
  bool invalid = false;
  const std::u16string out =
      *page == CodePage::kUtf8 ? Utf8ToUtf16(in, &invalid) : Cp932ToUtf16(in, &invalid);
  // Without the flag, invalid input is no error and the converter's output is delivered as it is.
  if (invalid && (flags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Deliver(out, wide, wideSize);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte,
                        int multiByteSize, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  const std::optional<CodePage> page = Resolve(codePage);
  if (!page || !ValidArguments(wide, wideLength, multiByte, multiByteSize)) return 0;
  const size_t length =
      wideLength < 0 ? std::char_traits<char16_t>::length(wide) + 1 : static_cast<size_t>(wideLength);
  const std::u16string_view in(wide, length);
  std::string out;
  if (*page == CodePage::kUtf8) {
    // These two arguments are for code pages that lack characters; with UTF-8 they are an error.
    if (defaultChar != nullptr || usedDefaultChar != nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (!FlagsAllowed(flags, WC_ERR_INVALID_CHARS)) return 0;
    out = Utf16ToUtf8(in);
    // A lone surrogate such as 0xD800 has no valid UTF-8 form, so text that does not survive the
    // round trip is reported as invalid.
    if ((flags & WC_ERR_INVALID_CHARS) && Utf8ToUtf16(out) != in) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  } else {
    if (!FlagsAllowed(flags, WC_NO_BEST_FIT_CHARS | 0x200 | 0x40 | 0x20 | 0x10)) return 0;
    bool used = false;
    // Only the first byte of the caller's default character is used, so a double-byte one does not
    // work as a replacement.
    out = Utf16ToCp932(in, defaultChar != nullptr ? defaultChar[0] : '?', &used,
                       (flags & WC_NO_BEST_FIT_CHARS) != 0);
    // Set before Deliver, so the caller also gets it from a size query or when the buffer is too
    // small.
    if (usedDefaultChar != nullptr) *usedDefaultChar = used ? TRUE : FALSE;
  }
  return Deliver(out, multiByte, multiByteSize);
}
