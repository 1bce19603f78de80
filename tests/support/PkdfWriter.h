// Writes packed archives ("PKDF") for tests and sample data: header, entry
// table, names, then one block per member with its data padded to whole
// cipher blocks, Blowfish-enciphered with the archive key unless asked not
// to, and the digests the reader checks (each member's plain data, and the
// whole area from offset 60 on).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorvtest {

struct PkdfMember {
  std::string name;
  std::string data;  // empty: the entry has no data (offset 0)
};

struct PkdfOptions {
  std::string key = "brim tav";
  bool encipher = true;
};

// The archive's bytes.
std::string BuildPkdf(const std::vector<PkdfMember>& members, const PkdfOptions& options = {});
// Recomputes the digest of the area from offset 60 on, after a test changed bytes there.
void ResealPkdf(std::string& archive);
// Where the index-th entry (32 bytes) begins.
size_t PkdfEntryOffset(const std::string& archive, size_t index);
// 104 bytes written by hand, digests right: one member without data whose
// name lies in the only enciphered block and ends inside the image only
// before the block is deciphered with the key "brim tav".
std::string PkdfNameInsideItsBlock();

}  // namespace zorvtest
