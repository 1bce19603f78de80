/*
 * Packs string pairs into a byte buffer, replacing what it held; each text goes through PutText.
 */
#include "PackStringPairs.h"

#include <Net_LeBytes.h>

namespace {

void PutText(std::vector<uint8_t>& out, const std::string& text) {
  // An offset, not a pointer, since resize may move the storage. "ab" becomes 3, 0, 0, 0, 'a',
  // 'b', 0.
  const size_t uAt = out.size();
  out.resize(uAt + 4);
  qvk::NPutLE32(&out[uAt], static_cast<uint32_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace

void PackStringPairs(std::vector<uint8_t>& out,
                     const std::vector<std::pair<std::string, std::string>>& pairs) {
  out.clear();
  out.resize(4);
  qvk::NPutLE32(out.data(), static_cast<uint32_t>(pairs.size()));
  for (const auto& [name, value] : pairs) {
    PutText(out, name);
    PutText(out, value);
  }
}
