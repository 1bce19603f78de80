// Fuzz target: code-page conversion both ways, code page 932 and UTF-8, with
// and without the strict flags. The first byte picks the flags; the count a
// size query gives must be what the conversion into exactly that room
// writes, and one unit less room must fail.
#include <win32.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Sys_CustomAssert.h"

namespace {

std::u16string ToWide(UINT codePage, DWORD flags, const char* text, int length) {
  const int need = MultiByteToWideChar(codePage, flags, text, length, nullptr, 0);
  if (need <= 0) return {};
  std::u16string wide(static_cast<size_t>(need), u'\0');
  if (MultiByteToWideChar(codePage, flags, text, length, wide.data(), need) != need) std::abort();
  // A room of 0 would ask for the count again.
  if (need > 1 && MultiByteToWideChar(codePage, flags, text, length, wide.data(), need - 1) != 0)
    std::abort();
  return wide;
}

std::string ToMulti(UINT codePage, DWORD flags, const char16_t* wide, int length) {
  BOOL usedDefault = FALSE;
  BOOL* pUsedDefault = codePage == CP_UTF8 ? nullptr : &usedDefault;
  const int need = WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, pUsedDefault);
  if (need <= 0) return {};
  std::string multi(static_cast<size_t>(need), '\0');
  if (WideCharToMultiByte(codePage, flags, wide, length, multi.data(), need, nullptr, pUsedDefault) != need)
    std::abort();
  if (need > 1 &&
      WideCharToMultiByte(codePage, flags, wide, length, multi.data(), need - 1, nullptr, pUsedDefault) != 0)
    std::abort();
  return multi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  if (size < 1) return 0;
  const DWORD mbFlags = (data[0] & 1) ? MB_ERR_INVALID_CHARS : 0;
  const DWORD wcFlags = (data[0] & 2) ? WC_NO_BEST_FIT_CHARS : 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const int length = static_cast<int>(bytes.size());

  for (UINT codePage : {932u, static_cast<UINT>(CP_UTF8)}) {
    const std::u16string wide = ToWide(codePage, mbFlags, bytes.data(), length);
    ToMulti(codePage, codePage == CP_UTF8 ? 0 : wcFlags, wide.data(), static_cast<int>(wide.size()));
    // Terminated: the count takes in the NUL.
    const std::u16string terminated = ToWide(codePage, mbFlags, bytes.c_str(), -1);
    if (!terminated.empty() && terminated.back() != u'\0') std::abort();
  }
  // The bytes taken as UTF-16LE, lone surrogates and all.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                     static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  ToMulti(932, wcFlags, units.data(), static_cast<int>(units.size()));
  ToMulti(CP_UTF8, 0, units.data(), static_cast<int>(units.size()));
  return 0;
}
