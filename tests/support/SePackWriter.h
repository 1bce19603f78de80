// Writes sound-effect packs: the packed-archive header (60 bytes) and entry
// table, the names in one block (Blowfish-enciphered with the key unless
// asked not to) that ends the leading part, then every member's data plain,
// outside any block. Digests are left zero: sound-effect packs are not
// checked against them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorvtest {

struct SePackMember {
  std::string name;
  std::string data;
};

struct SePackOptions {
  std::string key = "brim tav";
  bool encipher = true;
};

std::string BuildSePack(const std::vector<SePackMember>& members, const SePackOptions& options = {});

}  // namespace zorvtest
