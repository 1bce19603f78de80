/*
 * Turns words into length-prefixed, masked entries, then passes the joined bytes to a second stage
 * that pads, digests and enciphers them. Tests can enter at that second stage with entries of
 * their own making.
 */
#include "NgWordListWriter.h"

#include "Bas_GNStr.h"
#include "CTextScramble.h"
#include "Sys_CNBlowFish.h"
#include "Sys_NSha1.h"

namespace zorvtest {

std::string NgWordListKey() {
  return qvk::NToString(u"ぬまのかぜふくこみちに");
}

std::string BuildNgWordList(const std::vector<std::u16string>& words, const std::string& key) {
  std::string data;
  for (const std::u16string& word : words) {
    // The length counts UTF-16 units, not bytes, low byte first: 300 units give 2C 01.
    data += static_cast<char>(word.size() & 0xFF);
    data += static_cast<char>(word.size() >> 8);
    for (char16_t unit : word) {
      const char16_t scrambled = static_cast<char16_t>(unit ^ CTextScramble::kMask);
      data += static_cast<char>(scrambled & 0xFF);
      data += static_cast<char>(scrambled >> 8);
    }
  }
  return BuildNgWordListData(data, key);
}

std::string BuildNgWordListData(std::string data, const std::string& key) {
  // Padding precedes the digest, so the SHA-1 covers the zeros as well.
  data.resize(qvk::CNBlowFish::AlignSize(static_cast<uint32_t>(data.size())), '\0');
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  // Must run before Encrypt, which overwrites the plain data in place.
  qvk::NCalcSha1(digest, data.data(), static_cast<uint32_t>(data.size()));
  qvk::CNBlowFish cipher;
  cipher.SetKeyString(key.c_str());
  cipher.Encrypt(data.data(), static_cast<uint32_t>(data.size()), data.data(),
                 static_cast<uint32_t>(data.size()));
  std::string file(2, '\0');
  file.append(reinterpret_cast<const char*>(digest), sizeof digest);
  return file.append(data);
}

}  // namespace zorvtest
