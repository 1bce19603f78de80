/*
 * Builds the list in one pass, noting the current end as a name's offset just before appending
 * that name.
 */
#include "EmoteListWriter.h"

#include "LeBytes.h"

namespace zorvtest {

std::string BuildEmoteBalloonList(const std::vector<std::pair<int32_t, std::string>>& entries) {
  std::string out(4 + 8 * entries.size(), '\0');
  PutLE32(out, 0, static_cast<uint32_t>(entries.size()));
  for (size_t k = 0; k < entries.size(); ++k) {
    PutLE32(out, 4 + 8 * k, static_cast<uint32_t>(entries[k].first));
    // With two entries the first name starts at 4 + 16 = 20.
    PutLE32(out, 8 + 8 * k, static_cast<uint32_t>(out.size()));
    out += entries[k].second;
    out += '\0';
  }
  return out;
}

}  // namespace zorvtest
