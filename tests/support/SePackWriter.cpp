/*
 * Packs named members into one archive string: a fixed head, a table of entries, a block of names,
 * then the data end to end. The names are laid out first, because the table holds absolute offsets
 * that depend on their padded length. Only the names are ever enciphered.
 */
#include "SePackWriter.h"

#include "LeBytes.h"
#include "Sys_CNBlowFish.h"

#include <cstdint>

namespace zorvtest {
namespace {

constexpr size_t kHeadSize = 60;
constexpr size_t kEntrySize = 32;
constexpr size_t kBlockHead = 4;

}  // namespace

std::string BuildSePack(const std::vector<SePackMember>& members, const SePackOptions& options) {
  const size_t table = kHeadSize;
  const size_t block = table + kEntrySize * members.size();
  std::string names;
  std::vector<size_t> nameAt;
  for (const SePackMember& m : members) {
    // For members a.wav and bc.wav the block starts at 60 + 2 * 32 = 124, so their names stand at
    // 128 and 134.
    nameAt.push_back(block + kBlockHead + names.size());
    names += m.name;
    names += '\0';
  }
  // Blowfish works on blocks of 8 bytes, so the 13 name bytes of that example grow to 16; the
  // padding is added without the cipher too.
  names.resize((names.size() + 7) / 8 * 8, '\0');
  if (options.encipher) {
    qvk::CNBlowFish cipher;
    cipher.SetKeyString(options.key.c_str());
    cipher.Encrypt(names.data(), static_cast<uint32_t>(names.size()), names.data(),
                   static_cast<uint32_t>(names.size()));
  }
  std::string out(block + kBlockHead, '\0');
  PutLE32(out, block, static_cast<uint32_t>(names.size()));
  out += names;
  const size_t leading = out.size();
  for (size_t i = 0; i < members.size(); ++i) {
    const size_t entry = table + kEntrySize * i;
    PutLE32(out, entry, static_cast<uint32_t>(nameAt[i]));
    // Read before the append, the size is where this member's data begins.
    PutLE32(out, entry + 4, static_cast<uint32_t>(out.size()));
    PutLE32(out, entry + 8, static_cast<uint32_t>(members[i].data.size()));
    out += members[i].data;
  }
  out.replace(0, 4, "PKDF");
  PutLE32(out, 8, options.encipher ? 1 : 0);
  PutLE32(out, 12, 1);
  PutLE32(out, 16, static_cast<uint32_t>(block));
  PutLE32(out, 20, static_cast<uint32_t>(leading));
  PutLE32(out, 28, static_cast<uint32_t>(members.size()));
  PutLE32(out, 32, static_cast<uint32_t>(table));
  return out;
}

}  // namespace zorvtest
