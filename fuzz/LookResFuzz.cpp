// Fuzz target: the game server's answers to look queries through the
// appearance cache, which reads only the records a message holds. The input
// is a run of messages, each behind a 2-byte little-endian length; between
// them the cache asks for a few ids so that queries and answers mix.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CCharaLookCache.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CCharaLookCache cache;
  t_CharaLookLinks links;
  links.GetOwnActor = [](uint32_t& floor, uint64_t& id) {
    floor = 1;
    id = 2;
    return true;
  };
  links.SendToServer = [](const CNetRequest&) {};
  cache.SetLinks(links);
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    cache.OnLookRes(message.data(), message.size());
    if (message.size() >= 40) cache.RequestLook(message[32] | uint64_t{message[39]} << 56);
    cache.Update();
  }
  return 0;
}
