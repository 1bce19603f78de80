/*
 * Builds a message table in one growing string: the head and zeroed entries first, then each
 * enciphered text, whose entry is filled in just before the text is appended. The string's size at
 * that moment is the text's offset in the file.
 */
#include "Sms2Writer.h"

#include "LeBytes.h"
#include "Sys_CNBlowFish.h"

namespace zorvtest {

namespace {

constexpr size_t kHeadSize = 12;
constexpr size_t kEntrySize = 16;

std::string Utf16Le(const std::u16string& text, bool terminated) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  if (terminated) bytes.append(2, '\0');
  // Rounds up to whole 8-byte blocks: three characters and the NUL fill 8 bytes exactly, four make
  // 10 and grow to 16.
  bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
  return bytes;
}

}  // namespace

std::string BuildSms2(const std::vector<Sms2Message>& messages) {
  std::string out(kHeadSize + kEntrySize * messages.size(), '\0');
  out.replace(0, 4, "SMS2");
  PutLE32(out, 8, static_cast<uint32_t>(messages.size()));
  qvk::CNBlowFish cipher;
  // The message count is part of the key, so it has to be in the head by now.
  cipher.SetKey(out.data(), static_cast<int>(kHeadSize));
  for (size_t i = 0; i < messages.size(); ++i) {
    std::string text = Utf16Le(messages[i].text, messages[i].terminated);
    cipher.Encrypt(text.data(), static_cast<uint32_t>(text.size()), text.data(),
                   static_cast<uint32_t>(text.size()));
    const size_t entry = kHeadSize + kEntrySize * i;
    PutLE32(out, entry, messages[i].number);
    PutLE32(out, entry + 4, static_cast<uint32_t>(out.size()));
    PutLE32(out, entry + 8, static_cast<uint32_t>(text.size()));
    out += text;
  }
  return out;
}

}  // namespace zorvtest
