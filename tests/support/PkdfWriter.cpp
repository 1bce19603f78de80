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

}  // namespace zorvtest
