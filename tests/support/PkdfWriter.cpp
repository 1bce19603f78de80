#include "PkdfWriter.h"

#include <cstdint>

#include "LeBytes.h"
#include "Sys_CNBlowFish.h"
#include "Sys_NSha1.h"

namespace zorvtest {

namespace {

constexpr size_t kHeadSize = 60;
constexpr size_t kEntrySize = 32;

void PutDigest(std::string& bytes, size_t at, const char* data, size_t size) {
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  qvk::NCalcSha1(digest, data, static_cast<uint32_t>(size));
  bytes.replace(at, sizeof(digest), reinterpret_cast<const char*>(digest), sizeof(digest));
}

}  // namespace

std::string BuildPkdf(const std::vector<PkdfMember>& members, const PkdfOptions& options) {
  const size_t table = kHeadSize;
  std::string out(table + kEntrySize * members.size(), '\0');
  for (size_t i = 0; i < members.size(); ++i) {
    PutLE32(out, table + kEntrySize * i, static_cast<uint32_t>(out.size()));
    out += members[i].name;
    out += '\0';
  }
  const size_t firstBlock = out.size();

  qvk::CNBlowFish cipher;
  cipher.SetKeyString(options.key.c_str());
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string& data = members[i].data;
    const size_t entry = table + kEntrySize * i;
    std::string block = data;
    block.resize((data.size() + 7) / 8 * 8, '\0');
    if (options.encipher) {
      cipher.Encrypt(block.data(), static_cast<uint32_t>(block.size()), block.data(),
                     static_cast<uint32_t>(block.size()));
    }
    out.append(4, '\0');
    PutLE32(out, out.size() - 4, static_cast<uint32_t>(block.size()));
    PutLE32(out, entry + 4, data.empty() ? 0 : static_cast<uint32_t>(out.size()));
    PutLE32(out, entry + 8, static_cast<uint32_t>(data.size()));
    PutDigest(out, entry + 12, data.data(), data.size());
    out += block;
  }

  out.replace(0, 4, "PKDF");
  PutLE32(out, 8, options.encipher ? 1 : 0);
  PutLE32(out, 12, static_cast<uint32_t>(members.size()));
  PutLE32(out, 16, static_cast<uint32_t>(firstBlock));
  PutLE32(out, 20, static_cast<uint32_t>(firstBlock));
  PutLE32(out, 28, static_cast<uint32_t>(members.size()));
  PutLE32(out, 32, static_cast<uint32_t>(table));
  ResealPkdf(out);
  return out;
}

void ResealPkdf(std::string& archive) {
  const size_t length = archive.size() - kHeadSize;
  PutLE32(archive, 56, static_cast<uint32_t>(length));
  PutDigest(archive, 36, archive.data() + kHeadSize, length);
}

size_t PkdfEntryOffset(const std::string& archive, size_t index) {
  return GetLE32(archive, 32) + kEntrySize * index;
}

// 104 bytes written by hand: header, one entry whose name lies in the only
// block and has no data, the block {size 8, 8 enciphered bytes}. The stored
// bytes end in a NUL, so the name ends inside the image as read; deciphered
// they do not.
std::string PkdfNameInsideItsBlock() {
  std::string a(104, '\0');
  a.replace(0, 4, "PKDF");
  PutLE32(a, 8, 1);    // enciphered
  PutLE32(a, 12, 1);   // one block
  PutLE32(a, 16, 92);  // at 92
  PutLE32(a, 20, 92);  // head and tables
  PutLE32(a, 28, 1);   // one entry
  PutLE32(a, 32, 60);  // at 60
  PutLE32(a, 56, 44);  // digested area: 60 to 104
  PutLE32(a, 60, 96);  // name at 96, inside the block
  const char kEmptySha1[] =
      "\xda\x39\xa3\xee\x5e\x6b\x4b\x0d\x32\x55\xbf\xef\x95\x60\x18\x90\xaf\xd8\x07\x09";
  a.replace(72, 20, kEmptySha1, 20);
  PutLE32(a, 92, 8);
  a.replace(96, 8, std::string("abcdefg\0", 8));
  ResealPkdf(a);
  return a;
}

}  // namespace zorvtest
